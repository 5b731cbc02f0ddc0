// The read of a new game's picture: on a reader thread while the window goes on, with a progress
// window and its cancel when it is long, stopped by the window's close.
#pragma once

#include "PictureCache.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QProgressDialog;
class QWidget;

namespace surabe {

class NextPictureRead {
public:
    // How the picture is read, on a thread of its own: the file's, unless a test hands in another.
    using Reader = std::function<void(const QString &path, BoardPictureCache::Read &read, ReadWatch *watch)>;

    explicit NextPictureRead(QWidget *window) : window_(window) {}
    void SetReader(Reader reader) { reader_ = std::move(reader); }

    // Reads the picture at `path` into `read`, as the cache started it, and returns when the read
    // has ended: what it brought, or none where the player cancelled it or closed the window.
    // Meanwhile the window paints and takes no input but its close.
    std::optional<BoardPictureCache::Read> Take(const QString &path, BoardPictureCache::Read read);
    bool UnderWay() const { return watch_ != nullptr; }
    // The window closes: a read under way stops, and its progress window goes.
    void Stop();

private:
    QWidget *window_;
    Reader reader_ = BoardPictureCache::ReadFile;
    std::shared_ptr<ReadWatch> watch_;   // the read under way
    QPointer<QProgressDialog> progress_; // and the window that shows how far it has come
};

} // namespace surabe
