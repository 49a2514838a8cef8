// The process-wide set of open boxes in the store folder. Opening is thread-safe so boxes can
// be opened in parallel; after that each box is used from the main thread only.
#pragma once

#include "box_file.h"

#include <QString>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace tavoro {

class BoxStore {
public:
    static BoxStore &instance();

    void setFolder(const QString &folder);
    QString folder() const;

    // Returns the open box, or opens it; a second open while the first runs waits for it.
    BoxFile &openBox(const QString &name);
    // Throws BoxError when the box is not open.
    BoxFile &box(const QString &name) const;
    bool isOpen(const QString &name) const;
    void closeBox(const QString &name);
    void closeAll();
    // Closes the box if open, then deletes its files.
    void deleteBoxFromDisk(const QString &name);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_opened;
    QString m_folder;
    std::map<QString, std::unique_ptr<BoxFile>> m_boxes;
    std::set<QString> m_opening;
};

} // namespace tavoro
