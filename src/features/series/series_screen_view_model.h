// The series library screen: the shared library screen over the shows' cells.
#pragma once

#include "shared/library/library_screen_view_model.h"

namespace tavoro {

class SeriesScreenViewModel : public LibraryScreenViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SeriesScreenViewModel(QObject *parent = nullptr);
    explicit SeriesScreenViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);
};

} // namespace tavoro
