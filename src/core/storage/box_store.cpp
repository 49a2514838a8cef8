/*
 * Hands out one shared BoxFile per box name, lower-casing names so that "Chat" and "chat" reach
 * the same open box. One mutex guards the folder, the open boxes and the names being opened, while
 * opening and closing the files themselves happens outside it. A returned reference stays usable
 * only until its box is closed, because the store owns the BoxFile.
 */
#include "box_store.h"
#include "box_errors.h"

namespace tavoro {

BoxStore &BoxStore::instance()
{
    static BoxStore store;
    return store;
}

void BoxStore::setFolder(const QString &folder)
{
    std::lock_guard lock(m_mutex);
    m_folder = folder;
}

QString BoxStore::folder() const
{
    std::lock_guard lock(m_mutex);
    return m_folder;
}

BoxFile &BoxStore::openBox(const QString &name)
{
    const QString key = name.toLower();
    QString folder;
    {
        std::unique_lock lock(m_mutex);
        m_opened.wait(lock, [&] { return m_opening.count(key) == 0; });
        // Looked up only after the wait, since the other open may have failed; this call then goes
        // on to open the box itself.
        if (auto it = m_boxes.find(key); it != m_boxes.end())
            return *it->second;
        if (m_folder.isEmpty())
            throw BoxError(QStringLiteral("The store has no folder; cannot open box \"%1\"").arg(key));
        // Reserves the name before the lock is released, so other boxes can open meanwhile but
        // this one is not opened twice.
        m_opening.insert(key);
        folder = m_folder;
    }
    std::unique_ptr<BoxFile> box;
    try {
        box = BoxFile::open(folder, key);
    } catch (...) {
        std::lock_guard lock(m_mutex);
        // Without this erase and the wake-up, later opens of the same name would wait forever.
        m_opening.erase(key);
        m_opened.notify_all();
        throw;
    }
    std::lock_guard lock(m_mutex);
    m_opening.erase(key);
    // Moving the unique_ptr into the map leaves the BoxFile at the same address, so this reference
    // survives the move.
    BoxFile &ref = *box;
    m_boxes.emplace(key, std::move(box));
    m_opened.notify_all();
    return ref;
}

BoxFile &BoxStore::box(const QString &name) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_boxes.find(name.toLower());
    if (it == m_boxes.end())
        throw BoxError(QStringLiteral("Box not found. Did you forget to open box \"%1\"?").arg(name));
    return *it->second;
}

bool BoxStore::isOpen(const QString &name) const
{
    std::lock_guard lock(m_mutex);
    return m_boxes.count(name.toLower()) != 0;
}

void BoxStore::closeBox(const QString &name)
{
    std::unique_ptr<BoxFile> box;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_boxes.find(name.toLower());
        if (it == m_boxes.end())
            return;
        // Ownership leaves the map under the lock, so close() can run without blocking users of
        // other boxes.
        box = std::move(it->second);
        m_boxes.erase(it);
    }
    box->close();
}

void BoxStore::closeAll()
{
    std::map<QString, std::unique_ptr<BoxFile>> boxes;
    {
        std::lock_guard lock(m_mutex);
        boxes.swap(m_boxes);
    }
    for (auto &[name, box] : boxes)
        box->close();
}

void BoxStore::deleteBoxFromDisk(const QString &name)
{
    closeBox(name);
    BoxFile::deleteFiles(folder(), name);
}

} // namespace tavoro
