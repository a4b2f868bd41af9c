// The break editor of the grid print: levels of break columns and their totals on a tree.
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "CaixaMensagem.h"
#include "Recursos.h"
#include "TipoColuna.h"
#include "frmImpCons.h"

namespace zorv {

namespace {

// Edits break levels on trvQB: under its one top item each child is a level keyed "QBn", holding
// break columns keyed by their title and totals keyed by title plus "(+)". Adding keeps every key
// unique in the tree, and deleting numbers the levels again. botOkQb_Click turns the tree into
// expressoes_, one "|col|col|" per level, and totaisConfirmados_, pairs of level number and title,
// which Definicao reads; cancel empties the tree and keeps the values confirmed last.
constexpr int kChave = Qt::UserRole;
const QString kRaiz = QStringLiteral("ROOT");
const QString kSufixoTotal = QStringLiteral("(+)");

QString Chave(const QTreeWidgetItem* no) {
    return no ? no->data(0, kChave).toString() : QString();
}
// A level is known by its "QB" key prefix and a total by its "(+)" suffix.
bool EhNivel(const QTreeWidgetItem* no) {
    return Chave(no).startsWith(QLatin1String("QB"));
}
bool EhTotal(const QTreeWidgetItem* no) {
    return Chave(no).endsWith(kSufixoTotal);
}

// Keys are unique in the whole tree: a column belongs to one level, a total to one level.
bool ChaveUsada(QTreeWidgetItem* no, const QString& chave) {
    // Searches depth first from no, the node itself included.
    if (Chave(no) == chave) return true;
    for (int i = 0; i < no->childCount(); ++i)
        if (ChaveUsada(no->child(i), chave)) return true;
    return false;
}

QTreeWidgetItem* NovoNo(QTreeWidgetItem* pai, const QString& chave, const QString& texto) {
    auto* no = new QTreeWidgetItem(pai, QStringList(texto));
    no->setData(0, kChave, chave);
    return no;
}

} // namespace

QTreeWidgetItem* frmImpCons::Raiz() const {
    return trvQB->topLevelItem(0);
}

// Walks up from any node to the level holding it; null when no ancestor is a level.
QTreeWidgetItem* frmImpCons::NivelDe(QTreeWidgetItem* no) const {
    while (no && !EhNivel(no))
        no = no->parent();
    return no;
}

// Levels are numbered 1 to count, so the next is count + 1; deletes keep this true by numbering
// again.
int frmImpCons::ProximaQuebra() const {
    return Raiz()->childCount() + 1;
}

void frmImpCons::SelecionaRaiz() {
    trvQB->setCurrentItem(Raiz());
    trvQB->scrollToItem(Raiz());
}

void frmImpCons::ProximoCampo() {
    if (lstCps->currentRow() + 1 < lstCps->count()) lstCps->setCurrentRow(lstCps->currentRow() + 1);
}

void frmImpCons::botQuebra_Click() {
    fraQuebra->show();
    fraQuebra->raise();
    lstCps->setFocus();
}

// BotTotQb is enabled only when the selected title is a numeric column; if several columns share
// the title, the last decides.
void frmImpCons::lstCps_Click() {
    const QString titulo = lstCps->currentItem() ? lstCps->currentItem()->text() : QString();
    bool numero = false;
    for (const ColunaImpressao& c : ColunasDaGrade())
        if (c.titulo == titulo) numero = c.tipo == TIPO_NUMERICO;
    BotTotQb->setEnabled(numero);
}

// With the top item selected the field gets a new level; with a level or one of its items selected
// it joins that level. A title already in the tree is refused, and a level just made for it is
// deleted again.
void frmImpCons::botInclui_Click() {
    QListWidgetItem* campo = lstCps->currentItem();
    QTreeWidgetItem* selecionado = trvQB->currentItem() ? trvQB->currentItem() : Raiz();
    if (!campo) return;
    const QString titulo = campo->text();
    QTreeWidgetItem* nivel = nullptr;
    bool criado = false;
    if (selecionado == Raiz()) {
        const int n = ProximaQuebra();
        nivel = NovoNo(Raiz(), QStringLiteral("QB%1").arg(n),
                       CarregaResString(5330) + QLatin1Char(' ') + QString::number(n));
        criado = true;
    } else {
        nivel = NivelDe(selecionado);
    }
    nivel->setExpanded(true);
    if (ChaveUsada(Raiz(), titulo)) {
        CaixaMensagem(CarregaResString(7640), CAIXA_EXCLAMACAO);
        if (criado) delete nivel;
    } else {
        NovoNo(nivel, titulo, titulo);
        ProximoCampo();
    }
    Raiz()->setExpanded(true);
    SelecionaRaiz();
}

// A total needs a level, so with the top item selected nothing is added.
void frmImpCons::BotTotQb_Click() {
    QListWidgetItem* campo = lstCps->currentItem();
    QTreeWidgetItem* selecionado = trvQB->currentItem() ? trvQB->currentItem() : Raiz();
    if (selecionado == Raiz()) {
        CaixaMensagem(CarregaResString(7650), CAIXA_EXCLAMACAO);
        return;
    }
    if (!campo) return;
    const QString chave = campo->text() + kSufixoTotal;
    if (ChaveUsada(Raiz(), chave)) {
        CaixaMensagem(CarregaResString(7660), CAIXA_EXCLAMACAO);
    } else {
        // The total's text keeps the "(+)" suffix and is shown in blue.
        QTreeWidgetItem* no = NovoNo(NivelDe(selecionado), chave, chave);
        no->setForeground(0, Qt::blue);
        ProximoCampo();
    }
    SelecionaRaiz();
}

// Deleting a level's only child deletes the level, so no empty level stays; the question names
// which is going.
void frmImpCons::botExclui_Click() {
    QTreeWidgetItem* selecionado = trvQB->currentItem();
    if (!selecionado || selecionado == Raiz()) return;
    QTreeWidgetItem* nivel = NivelDe(selecionado);
    QTreeWidgetItem* alvo = selecionado;
    if (selecionado == nivel || nivel->childCount() == 1) alvo = nivel;
    const QString qual = alvo == nivel ? QStringLiteral("a quebra") : QStringLiteral("o campo");
    if (CaixaMensagem(CarregaResString(7630) + QStringLiteral("\r\n") + qual + QLatin1Char('?'),
                      CAIXA_SIM_NAO | CAIXA_PERGUNTA | CAIXA_SEGUNDO_PADRAO) != RESPOSTA_SIM)
        return;
    delete alvo;
    // Levels are numbered again, so the next level's key is free.
    for (int i = 0; i < Raiz()->childCount(); ++i) {
        QTreeWidgetItem* n = Raiz()->child(i);
        n->setData(0, kChave, QStringLiteral("QB%1").arg(i + 1));
        n->setText(0, CarregaResString(5330) + QLatin1Char(' ') + QString::number(i + 1));
    }
    SelecionaRaiz();
}

// Levels without children, or whose first child is a total, are skipped with their totals. E.g. a
// level with columns A and B and total C(+) gives "|A|B|" and the pair (1, "C"); the number counts
// kept levels, not tree positions.
void frmImpCons::botOkQb_Click() {
    expressoes_.clear();
    totaisConfirmados_.clear();
    for (int i = 0; i < Raiz()->childCount(); ++i) {
        QTreeWidgetItem* nivel = Raiz()->child(i);
        if (!nivel->childCount() || EhTotal(nivel->child(0))) continue;
        QString expressao = QStringLiteral("|");
        QStringList totais;
        for (int k = 0; k < nivel->childCount(); ++k) {
            const QString chave = Chave(nivel->child(k));
            if (EhTotal(nivel->child(k)))
                totais << chave.chopped(kSufixoTotal.size());
            else
                expressao += chave + QLatin1Char('|');
        }
        expressoes_ << expressao;
        for (const QString& t : totais)
            totaisConfirmados_.append({int(expressoes_.size()), t});
    }
    // With no usable level the expressions fall back to "*".
    if (expressoes_.isEmpty()) expressoes_ << QStringLiteral("*");
    fraQuebra->hide();
    botOk->setFocus();
}

void frmImpCons::botCancelaQb_Click() {
    // The expressions confirmed last stay in force.
    while (Raiz()->childCount())
        delete Raiz()->child(0);
    fraQuebra->hide();
    botOk->setFocus();
}

} // namespace zorv
