// Form3: browse drives and directories and pick the picture of the next game.
#pragma once

#include "DriveSource.h"
#include "GameState.h"
#include "TwipsDialog.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTimer;

namespace surabe {

class PictureDialog : public TwipsDialog {
    Q_OBJECT
public:
    // The drives and directories come from `drives`, the system's unless a test hands in its own.
    PictureDialog(GameState &state, QWidget *parent = nullptr, DriveSource drives = {});

    // Opens a directory as a double click in the directory list does; false (and a message
    // to the player) when it cannot be read or does not answer in time, the lists then keep
    // the previous one.
    bool OpenDirectory(const QString &path);

private:
    void FillDrives(Deadline deadline);
    void TakeLateAnswers();
    bool ShowDirectory(const QString &path, const DirectoryAnswer &answer);
    void ShowUnread(const QString &path);
    void DriveChosen(int index);
    void DirectoryActivated(QListWidgetItem *item);
    void FileSelected();
    void StorePicture();

    GameState &state_;
    DriveSource source_;
    std::vector<LateDrive> lateDrives_;                                  // listed by their names alone so far
    std::optional<Pending<std::optional<DirectoryListing>>> lateListing_; // the first directory, shown by its path
    QTimer *lateAnswers_;
    QComboBox *drives_;    // Drive1
    QListWidget *folders_; // Dir1
    QListWidget *files_;   // File1
    QLineEdit *path_;      // Text1
    QString directory_;    // what Dir1 and File1 show, in native form
    int driveIndex_ = -1;
};

} // namespace surabe
