// Form5: asks before emptying the best-time table of every board size.
#include "ClearBestTimesDialog.h"

#include "Records.h"

#include <QLabel>
#include <QPushButton>

namespace surabe {

// Puts the question and acts on the caller's own game state, held by reference, which must outlive
// the dialog. OK has both default and focus, so Enter confirms; Cancel rejects with nothing
// changed.
ClearBestTimesDialog::ClearBestTimesDialog(GameState &state, QWidget *parent)
    : TwipsDialog(parent, "Form5", QStringLiteral("ハイスコアのクリア"), {720, 1320, 4248, 1668}, kLightGrey),
      state_(state)
{
    QLabel *question = MakeLabel("Label1", QStringLiteral("よろしいですか？"), kLightGrey, Qt::black);
    QPushButton *ok = MakeButton("Command1", QStringLiteral("O K"));
    QPushButton *cancel = MakeButton("Command2", QStringLiteral("ｷｬﾝｾﾙ"));
    PlaceInTabOrder({
        {question, 360, 240, 3615, 495},
        {ok, 600, 960, 1212, 492},
        {cancel, 2400, 960, 1212, 492},
    });
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &ClearBestTimesDialog::ClearTable);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ok->setFocus();
}

void ClearBestTimesDialog::ClearTable()
{
    // The qualifier is needed: a bare ClearTable would find this method, which takes no argument.
    surabe::ClearTable(state_);
    accept();
}

} // namespace surabe
