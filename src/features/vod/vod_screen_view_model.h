// The movie library screen: the shared library screen over the films' cells.
#pragma once

#include "shared/library/library_screen_view_model.h"

namespace tavoro {

class VodScreenViewModel : public LibraryScreenViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit VodScreenViewModel(QObject *parent = nullptr);
    explicit VodScreenViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);
};

} // namespace tavoro
