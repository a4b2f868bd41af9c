/*
 * Builds a read-only tree of every database on the application's connection and shows it under a
 * label and a check box. Each database node holds a Tables group, where each table shows its row
 * count, visible columns and indexes, followed by the database's relations. The constructor
 * creates the controls on a panel and calls Monta. Monta rebuilds the whole tree through the
 * static MontaArvore, and does so again every time the check box is clicked. Each node stores a
 * key in kPapelChave, made by adding "|"-separated segments to its parent's key. resizeEvent
 * places the three controls by hand, and Escape closes the window.
 */
#include "frmInfoDB.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "CicloForm.h"
#include "ClausulasSQL.h"
#include "ConexaoAplicacao.h"
#include "GColumn.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "GIndex.h"
#include "GPainel.h"
#include "GRelation.h"
#include "GTable.h"
#include "Recursos.h"
#include "RecursosFigura.h"
#include "Twips.h"
#include "VidaForm.h"

namespace zorv {
namespace {

const QColor kAzul(0, 0, 255); // &HFF0000, blue-green-red

// Creates a child of `pai`, which owns it; nothing here deletes it, and arvore.clear() in
// MontaArvore frees it with the rest. By default the node is collapsed, in normal weight and in
// the default colour.
QTreeWidgetItem* No(QTreeWidgetItem* pai, const QString& chave, const QString& texto, bool expandido = false,
                    bool negrito = false, bool azul = false) {
    auto* item = new QTreeWidgetItem(pai, QStringList{texto});
    item->setData(0, frmInfoDB::kPapelChave, chave);
    if (negrito) {
        QFont f = item->font(0);
        f.setBold(true);
        item->setFont(0, f);
    }
    if (azul) item->setForeground(0, kAzul);
    item->setExpanded(expandido);
    return item;
}

QString Texto(int id) { return CarregaResString(id); }

// The row count, or nothing when the table cannot be counted.
std::optional<qint64> Linhas(GDataBase& banco, const QString& tabela) {
    // Any GErro from Execute is swallowed, so one table that cannot be queried only loses its
    // count instead of aborting the whole tree. A query that returns no row also gives nullopt.
    // The name passes through ColocaColchetes before it is appended to the SQL.
    try {
        QSqlQuery q = banco.Execute(QStringLiteral("SELECT COUNT(*) FROM ") + ColocaColchetes(tabela));
        if (q.next()) return q.value(0).toLongLong();
    } catch (const GErro&) {
    }
    return std::nullopt;
}

QString TextoColuna(const GColumn& c) {
    QString t = c.Name() + QStringLiteral("  -  ") + c.ColumnTypeName();
    // The size is appended only when ColumnType() is 0. For example, name "Nome", type name "T",
    // size 50 and mask "@!" give "Nome  -  T(50)  -  @!".
    if (c.ColumnType() == 0) t += QLatin1Char('(') + QString::number(qint64(c.Size())) + QLatin1Char(')');
    if (!c.Mask().isEmpty()) t += QStringLiteral("  -  ") + c.Mask();
    return t;
}

// Abbreviated template, used for tables, columns, indexes, relations and relation columns alike;
// anything flagged Hidden or System is left out of the tree.
bool Visivel(const auto& objeto) { return !objeto.Hidden() && !objeto.System(); }

} // namespace

frmInfoDB::frmInfoDB(QWidget* parent) : QWidget(parent) {
    // The wait cursor covers building the tree, which runs one COUNT(*) query per visible table.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(QStringLiteral("INFORMAÇÔES sobre o banco de dados"));
    setWindowIcon(QIcon(CarregaResPicture(132)));
    // The repair rebuilds what this window counts: it stays off until the window closes.
    DesabilitaReparacao();
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    painel_ = new GPainel(this);
    painel_->setObjectName(QStringLiteral("Painel(0)"));
    raiz->addWidget(painel_);
    labEstrutura = new QLabel(Texto(3000), painel_);
    labEstrutura->setObjectName(QStringLiteral("labEstrutura"));
    labEstrutura->adjustSize();
    chkSepararIntegridade = new QCheckBox(QStringLiteral("Separar Integridades"), painel_);
    chkSepararIntegridade->setObjectName(QStringLiteral("chkSepararIntegridade"));
    chkSepararIntegridade->setChecked(true);
    chkSepararIntegridade->adjustSize();
    trvEstrutura = new QTreeWidget(painel_);
    trvEstrutura->setObjectName(QStringLiteral("trvEstrutura"));
    trvEstrutura->setHeaderHidden(true);
    // Connected to clicked rather than toggled, so the setChecked(true) above triggers no rebuild;
    // the only first build is the explicit Monta call below.
    connect(chkSepararIntegridade, &QCheckBox::clicked, this, [this] { Monta(); });
    Monta();
    // A default size of 9000 by 6000 twips, set before AjustaForm so that the place and size
    // applied there come last.
    resize(PixelsX(9000), PixelsY(6000));
    // Its kept place and size, as every window's.
    AjustaForm(this);
    QApplication::restoreOverrideCursor();
}

void frmInfoDB::Monta() {
    // With no connection the tree is left as it is, not even cleared.
    if (GConnection* c = ConexaoAplicacao()) MontaArvore(*trvEstrutura, *c, chkSepararIntegridade->isChecked());
}

void frmInfoDB::MontaArvore(QTreeWidget& arvore, GConnection& conexao, bool separarIntegridades) {
    // Clearing deletes every earlier item, so rebuilding on each click of the check box does not
    // duplicate nodes.
    arvore.clear();
    // Databases are numbered 1 to Count() inclusive.
    for (int i = 1; i <= conexao.Count(); ++i) {
        GDataBase& banco = *conexao.Item(i);
        // Root of every key in this database. For database "Loja", table "Cli" gets
        // "BD=Loja|TAB=Cli" and its column "Nome" gets "BD=Loja|TAB=Cli|CP=Nome".
        const QString d = QStringLiteral("BD=") + banco.Name();
        auto* noBanco = new QTreeWidgetItem(&arvore, QStringList{banco.Name()});
        noBanco->setData(0, kPapelChave, d);
        QFont negrito = noBanco->font(0);
        negrito.setBold(true);
        noBanco->setFont(0, negrito);
        noBanco->setExpanded(true);
        QTreeWidgetItem* tabelas = No(noBanco, d + QStringLiteral("|TABS"), Texto(3005), true, true);
        // Maps lower-cased table names to their nodes, so relations find their base table
        // regardless of case; only visible tables are entered.
        QHash<QString, QTreeWidgetItem*> nosTabela;
        for (const GTable* t : banco.Tables()) {
            if (!Visivel(*t)) continue;
            const QString chave = d + QStringLiteral("|TAB=") + t->Name();
            QString texto = t->Name();
            // The count is shown only when Linhas succeeds, e.g. 42 rows gives "Cli (42" followed
            // by Texto(1560) and ")".
            if (const auto n = Linhas(banco, t->Name()))
                texto += QStringLiteral(" (") + QString::number(*n) + Texto(1560) + QLatin1Char(')');
            QTreeWidgetItem* noTabela = No(tabelas, chave, texto, false, false, true);
            nosTabela.insert(t->Name().toLower(), noTabela);
            QTreeWidgetItem* campos = No(noTabela, chave + QStringLiteral("|CPS"), Texto(3010), true);
            for (const GColumn* c : t->Columns())
                if (Visivel(*c)) No(campos, chave + QStringLiteral("|CP=") + c->Name(), TextoColuna(*c), false, false, true);
            // A table with no indexes gets no Indexes group. The continue skips only the index
            // part, because relations are built in a separate loop after all tables.
            if (t->Indexes().Count() == 0) continue;
            QTreeWidgetItem* indices = No(noTabela, chave + QStringLiteral("|INDS"), Texto(3030), true);
            for (const GIndex* x : t->Indexes()) {
                if (!Visivel(*x)) continue;
                const QString chaveIndice = chave + QStringLiteral("IND=") + x->Name();
                QString textoIndice = x->Name();
                // Index types 1 and 2 get a suffix text; any other type shows the bare name.
                if (x->IndexType() == 1) textoIndice += QStringLiteral(" (") + Texto(3050) + QLatin1Char(')');
                else if (x->IndexType() == 2) textoIndice += QStringLiteral(" (") + Texto(3070) + QLatin1Char(')');
                QTreeWidgetItem* noIndice = No(indices, chaveIndice, textoIndice, false, false, true);
                QTreeWidgetItem* camposIndice = No(noIndice, chaveIndice + QStringLiteral("|CPS"), Texto(3010), true);
                for (const GColumn* c : x->Columns())
                    if (Visivel(*c))
                        No(camposIndice, chaveIndice + QStringLiteral("|CPS|CP=") + c->Name(),
                           c->Name() + (c->Descending() ? QStringLiteral(" (DESC)") : QString()), false, false, true);
            }
        }
        // Non-null only when relations are separated; otherwise each relation's group is found per
        // base table below.
        QTreeWidgetItem* integridades = nullptr;
        if (separarIntegridades)
            integridades = No(noBanco, d + QStringLiteral("|RELAS"), Texto(3007), true, true);
        // One Relations group per base-table node, created on the table's first relation, so a
        // table with several relations shows a single group.
        QHash<QTreeWidgetItem*, QTreeWidgetItem*> gruposPorTabela;
        for (const GRelation* r : banco.Relations()) {
            // A missing table gives an empty name; when grouping by table, an empty base name
            // finds no node and the relation is skipped.
            const QString base = r->BaseTable() ? r->BaseTable()->Name() : QString();
            const QString estrangeira = r->ForeignTable() ? r->ForeignTable()->Name() : QString();
            QTreeWidgetItem* grupo = integridades;
            if (!separarIntegridades) {
                QTreeWidgetItem* noBase = nosTabela.value(base.toLower());
                if (!noBase) continue; // the base table is not shown: the relation has no place
                grupo = gruposPorTabela.value(noBase);
                if (!grupo) {
                    grupo = No(noBase, d + QStringLiteral("|TAB=") + base + QStringLiteral("|RELAS"), Texto(3007), true);
                    gruposPorTabela.insert(noBase, grupo);
                }
            }
            if (!Visivel(*r)) continue;
            const QString chave = d + QStringLiteral("|RELA=") + r->Name();
            // Reads as, e.g., "Pedido --> Cli".
            QString texto = base + QStringLiteral(" --> ") + estrangeira;
            if (r->Trigger()) texto += QStringLiteral(" (") + Texto(3074) + QLatin1Char(')');
            QTreeWidgetItem* noRelacao = No(grupo, chave, texto, false, false, true);
            QTreeWidgetItem* campos = No(noRelacao, chave + QStringLiteral("|CPS"), Texto(3010), true);
            // The attributes group appears only when at least one of Update and Delete is set.
            if (r->Update() || r->Delete()) {
                QTreeWidgetItem* atributos = No(noRelacao, chave + QStringLiteral("|ATRIBS"), Texto(3008), true);
                if (r->Update()) No(atributos, chave + QStringLiteral("|ATRIB=UPDATE"), Texto(3072), false, false, true);
                if (r->Delete()) No(atributos, chave + QStringLiteral("|ATRIB=DELETE"), Texto(3073), false, false, true);
            }
            for (const GRelationColumn* c : r->RelationColumns()) {
                // Pairs missing either column are omitted, since the text needs both names.
                if (!Visivel(*c) || !c->BaseColumn() || !c->ForeignColumn()) continue;
                No(campos, chave + QStringLiteral("|CP=") + c->BaseColumn()->Name(),
                   c->BaseColumn()->Name() + QStringLiteral(" = ") + c->ForeignColumn()->Name(), false, false, true);
            }
        }
    }
}

void frmInfoDB::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    // Manual layout with a 90-twip margin from the panel's top-left corner.
    labEstrutura->move(PixelsX(90), PixelsY(90));
    // Right-aligned in the panel, with the same 90-twip margin as the label.
    chkSepararIntegridade->move(painel_->width() - chkSepararIntegridade->width() - PixelsX(90), PixelsY(90));
    // Below the taller of the label and the check box: the box's mark is taller than the label's
    // text, and the tree would cover its lower edge.
    const int topo = qMax(labEstrutura->y() + labEstrutura->height(),
                          chkSepararIntegridade->y() + chkSepararIntegridade->height()) +
                     PixelsY(30);
    // qMax(0, …) keeps the width and height non-negative when the panel is smaller than the
    // margins.
    trvEstrutura->setGeometry(PixelsX(90), topo, qMax(0, painel_->width() - PixelsX(180)),
                              qMax(0, painel_->height() - topo - PixelsY(90)));
}

void frmInfoDB::closeEvent(QCloseEvent* evento) {
    FinalizaForm(this);
    QWidget::closeEvent(evento);
}

void frmInfoDB::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        // Inside an MDI area the parent is the QMdiSubWindow, so closing it removes the frame as
        // well; otherwise the widget closes itself. Escape is consumed in both cases.
        if (QWidget* w = parentWidget(); w && w->inherits("QMdiSubWindow")) w->close();
        else close();
        return;
    }
    QWidget::keyPressEvent(evento);
}

} // namespace zorv
