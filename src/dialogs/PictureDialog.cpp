// Form3: browse drives and directories and pick the picture of the next game.
#include "PictureDialog.h"

#include "Drives.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace surabe {

namespace {

constexpr int kPathRole = Qt::UserRole;

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

// The full path of a file in the directory, with exactly one separator between them.
QString JoinPath(const QString &directory, const QString &fileName)
{
    if (directory.endsWith(QDir::separator()))
        return directory + fileName;
    return directory + QDir::separator() + fileName;
}

bool Listed(const DirectoryAnswer &answer)
{
    return answer && *answer && !(*answer)->chain.isEmpty();
}

// A directory list opens an entry on Enter as on a double click.
class DirectoryList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
            emit itemActivated(currentItem());
            event->accept();
            return;
        }
        QListWidget::keyPressEvent(event);
    }
};

} // namespace

PictureDialog::PictureDialog(GameState &state, QWidget *parent, DriveSource drives)
    : TwipsDialog(parent, "Form3", QStringLiteral("ＢＭＰファイルの読み込み"), {696, 1308, 7656, 4644}, kLightGrey),
      state_(state), source_(std::move(drives))
{
    QPushButton *ok = MakeButton("Command1", QStringLiteral("O K"));
    QPushButton *cancel = MakeButton("Command2", QStringLiteral("ｷｬﾝｾﾙ"));
    drives_ = new QComboBox(this);
    drives_->setObjectName(QStringLiteral("Drive1"));
    folders_ = new DirectoryList(this);
    folders_->setObjectName(QStringLiteral("Dir1"));
    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("File1"));
    QLabel *label = MakeLabel("Label1", QStringLiteral("ファイル名(&N&ﾅ)"), kLightGrey, Qt::black);
    path_ = MakeTextBox("Text1");
    SetBuddy(label, path_);
    PaintBlackOnWhite(drives_);
    PaintBlackOnWhite(folders_);
    PaintBlackOnWhite(files_);
    PlaceInTabOrder({
        {ok, 6360, 240, 1092, 492},
        {cancel, 6360, 960, 1092, 492},
        {drives_, 360, 240, 2532, 276},
        {folders_, 360, 840, 2532, 2676},
        {files_, 3240, 240, 2532, 3264},
        {label, 360, 3960, 1332, 372},
        {path_, 1920, 3960, 5532, 372},
    });
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &PictureDialog::StorePicture);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The lists start on the program's current drive and directory, which browsing never changes.
    // The directory is read while the drives are asked, so that opening waits for one deadline
    // at most; a current directory that cannot be read or does not answer is shown by its path
    // alone, with no message: the player asked for nothing yet.
    const Deadline deadline = std::chrono::steady_clock::now() + kAnswerTime;
    const QString current = QDir::currentPath();
    const auto reading = StartReading(source_, current);
    FillDrives(deadline);
    const DirectoryAnswer answer = reading.By(deadline);
    if (Listed(answer)) {
        ShowDirectory(current, answer);
    } else {
        ShowUnread(current);
        if (!answer)
            lateListing_ = reading;
    }
    // What answers later is shown as it comes, for as long as the dialog is there to show it.
    lateAnswers_ = new QTimer(this);
    lateAnswers_->setInterval(100);
    connect(lateAnswers_, &QTimer::timeout, this, &PictureDialog::TakeLateAnswers);
    if (!lateDrives_.empty() || lateListing_)
        lateAnswers_->start();
    connect(drives_, &QComboBox::currentIndexChanged, this, &PictureDialog::DriveChosen);
    connect(folders_, &QListWidget::itemActivated, this, &PictureDialog::DirectoryActivated);
    // Only a file the player chooses fills the path: a click, the arrow keys. Tabbing into the
    // list makes its first file current without choosing it, and must not replace a typed path.
    connect(files_, &QListWidget::itemSelectionChanged, this, &PictureDialog::FileSelected);
    connect(files_, &QListWidget::itemClicked, this, &PictureDialog::FileSelected);
    ok->setFocus();
}

void PictureDialog::FillDrives(Deadline deadline)
{
    DriveList list = DrivesBy(source_, deadline);
    for (const Drive &drive : list.drives)
        drives_->addItem(drive.text, drive.rootPath);
    // The drive of the current directory is always listed; were it not, the first stands in.
    driveIndex_ = int(qMax(qsizetype(0), DriveHolding(list.drives, QDir::currentPath())));
    drives_->setCurrentIndex(driveIndex_);
    lateDrives_ = std::move(list.late);
}

void PictureDialog::TakeLateAnswers()
{
    // A drive that turns out to be none stays listed by its name: the list does not change
    // under the player's hand, and opening it says what is wrong.
    std::erase_if(lateDrives_, [this](const LateDrive &late) {
        const std::optional<std::optional<Drive>> answer = late.answer.SoFar();
        if (answer && answer->has_value())
            drives_->setItemText(drives_->findData(late.rootPath), (*answer)->text);
        return answer.has_value();
    });
    // The first directory, unless the player has opened another meanwhile (which ends the wait).
    if (lateListing_) {
        const DirectoryAnswer answer = lateListing_->SoFar();
        if (Listed(answer))
            ShowDirectory(directory_, answer);
        else if (answer)
            lateListing_.reset();
    }
    if (lateDrives_.empty() && !lateListing_)
        lateAnswers_->stop();
}

void PictureDialog::DriveChosen(int index)
{
    // A drive is shown from its root directory.
    if (index >= 0 && OpenDirectory(drives_->itemData(index).toString())) {
        driveIndex_ = index;
        return;
    }
    QSignalBlocker keep(drives_);
    drives_->setCurrentIndex(driveIndex_);
}

void PictureDialog::DirectoryActivated(QListWidgetItem *item)
{
    if (item)
        OpenDirectory(item->data(kPathRole).toString());
}

bool PictureDialog::OpenDirectory(const QString &path)
{
    return ShowDirectory(path, StartReading(source_, path).By(std::chrono::steady_clock::now() + kAnswerTime));
}

bool PictureDialog::ShowDirectory(const QString &path, const DirectoryAnswer &answer)
{
    if (!Listed(answer)) {
        const QString text = answer ? QStringLiteral("「%1」を読み込めません。\n前のフォルダーを表示したままにします。")
                                    : QStringLiteral("「%1」が応答しません。\n前のフォルダーを表示したままにします。");
        QMessageBox::warning(this, windowTitle(), text.arg(Native(path)));
        return false;
    }
    const DirectoryListing &listing = **answer;
    lateListing_.reset();
    directory_ = Native(listing.chain.last().path);
    folders_->clear();
    // The directory's parents from the root down, the directory itself, then its subdirectories.
    for (qsizetype depth = 0; depth < listing.chain.size(); ++depth) {
        auto *item = new QListWidgetItem(QString(depth * 2, u' ') + listing.chain[depth].name, folders_);
        item->setData(kPathRole, listing.chain[depth].path);
    }
    folders_->setCurrentRow(folders_->count() - 1);
    const QString indent(listing.chain.size() * 2, u' ');
    for (const Folder &subdirectory : listing.subdirectories) {
        auto *item = new QListWidgetItem(indent + subdirectory.name, folders_);
        item->setData(kPathRole, subdirectory.path);
    }

    const QSignalBlocker quiet(files_);
    files_->clear();
    files_->addItems(listing.pictures);
    return true;
}

// The directory by its path alone, to be opened again from there.
void PictureDialog::ShowUnread(const QString &path)
{
    directory_ = Native(path);
    folders_->clear();
    auto *item = new QListWidgetItem(directory_, folders_);
    item->setData(kPathRole, path);
    folders_->setCurrentRow(0);
    const QSignalBlocker quiet(files_);
    files_->clear();
}

void PictureDialog::FileSelected()
{
    const QList<QListWidgetItem *> chosen = files_->selectedItems();
    if (!chosen.isEmpty())
        path_->setText(JoinPath(directory_, chosen.first()->text()));
}

void PictureDialog::StorePicture()
{
    if (!path_->text().isEmpty())
        state_.PictureFile = path_->text().toStdString();
    accept();
}

} // namespace surabe
