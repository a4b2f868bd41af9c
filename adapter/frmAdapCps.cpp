/*
 * A field picker. It lists the old table's field names taken from the owner dialog's state, hands
 * the clicked name to the owner's CampoEscolhido and closes with accept.
 */
#include "frmAdapCps.h"

#include <QLabel>
#include <QListWidget>

#include "Janelas.h"
#include "Twips.h"
#include "frmAdapDif.h"
#include "modRadeva.h"

namespace zorv {

frmAdapCps::frmAdapCps(frmAdapDif& dono) : QDialog(&dono), dono_(dono) {
    setObjectName(QStringLiteral("frmAdapCps"));
    setWindowTitle(QStringLiteral("CAPTURA CAMPO"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(PixelsX(2700), PixelsY(2130));
    labTit = new QLabel(QStringLiteral("Campos da Tabela anterior"), this);
    labTit->setGeometry(RetanguloEmPixels(QRect(60, 120, 2580, 195)));
    lstCampos = new QListWidget(this);
    lstCampos->setGeometry(RetanguloEmPixels(QRect(60, 420, 2580, 1620)));
    lstCampos->addItems(dono.Estado().vgCamposAntigos);
    connect(lstCampos, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstCampos_Click(lstCampos->row(item)); });
    CentralizaForm(this);
}

void frmAdapCps::lstCampos_Click(int linha) {
    // A row outside the list, such as the -1 that row() gives for an unknown item, is ignored
    // without closing.
    if (linha < 0 || linha >= lstCampos->count()) return;
    dono_.CampoEscolhido(lstCampos->item(linha)->text());
    accept();
}

} // namespace zorv
