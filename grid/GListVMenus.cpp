/*
 * Builds the grid's two pop-up menus from three constant item tables, keeps their ticks in step
 * with the list's properties, and turns a clicked item back into property writes on the owning
 * GListVLista or into column state on its FonteGrade. Monta fills three action vectors whose
 * indices equal the table rows, separators included, so every fixed index below (10 for the
 * submenu item, 4 for Save Stripes and so on) depends on the table order. The column menu and its
 * handler share tag_: PreparaMenuColuna stores the column, and EscolheOpcaoColuna later acts on
 * that stored column. The menus and this object have the list as their Qt parent and are deleted
 * with it.
 */
#include "GListVMenus.h"

#include <QAction>
#include <QMenu>

#include "Contexto.h"
#include "GListVLista.h"
#include "Recursos.h"

namespace zorv {

namespace {

// One menu row: a caption of "-" with recurso 0 makes a separator, and marcavel decides whether
// the action can carry a tick.
struct Item {
    const char* legenda; // the caption kept when the resource file has no text
    int recurso;         // 0: separator or no resource
    bool marcavel;
};

// The row order fixes the indices in opcoes_: 0 Remove Top, 2 filter bar, 3 status bar, 5 to 8 the
// four bars, and 10 the item that opens the Special Options submenu.
constexpr Item kOpcoes[] = {
    {"Remove Top", 1813, true},
    {"-", 0, false},
    {"Show Filter Bar", 1800, true},
    {"Status Bar", 1801, true},
    {"-", 0, false},
    {"Sum Bar", 1802, true},
    {"Max Bar", 1803, true},
    {"Min Bar", 1804, true},
    {"Avg Bar", 1805, true},
    {"-", 0, false},
    {"Special Options", 1814, false},
};
// The indices in especiais_ are 0 Stripes, 2 Save Bars, 3 Save Cols, 4 Save Stripes and 6 Restore,
// with separators at 1 and 5.
constexpr Item kEspeciais[] = {
    {"Stripes", 1815, true},      {"-", 0, false}, {"Save Bars", 1816, true}, {"Save Cols", 1817, true},
    {"Save Stripes", 1818, true}, {"-", 0, false}, {"Restore", 1819, false},
};
// The indices in opcoesColuna_ are 0 to 3 for the column totals, 5 for ascending and 6 for
// descending order, with a separator at 4.
constexpr Item kColuna[] = {
    {"Sum Value", 1806, true}, {"Max Value", 1807, true}, {"Min Value", 1808, true},
    {"Avg Value", 1809, true}, {"-", 0, false},           {"Ord Asc", 1810, true},
    {"Ord Desc", 1811, true},
};

// Appends exactly one action per table row, separators included, so the returned index always
// equals the table index; N is deduced from the array.
template <size_t N> QVector<QAction*> Monta(QMenu* menu, const Item (&itens)[N]) {
    QVector<QAction*> acoes;
    for (const Item& item : itens) {
        QAction* a;
        // A separator needs both a zero resource and the "-" caption, so a real item with a
        // resource id is never mistaken for one.
        if (item.recurso == 0 && QLatin1String(item.legenda) == QLatin1String("-")) {
            a = menu->addSeparator();
        } else {
            // At run time (a home folder and an open resource file) the captions are the resource texts.
            const bool emExecucao = !ctx().g_dir_app.isEmpty() && SlotsRecursos() > 0;
            QString legenda = item.recurso && emExecucao ? CarregaResString(item.recurso) : QString();
            // An empty resource text, or no lookup at all, falls back to the table's Latin-1
            // caption, so every item gets a visible label.
            if (legenda.isEmpty()) legenda = QString::fromLatin1(item.legenda);
            a = menu->addAction(legenda);
            a->setCheckable(item.marcavel);
        }
        acoes.append(a);
    }
    return acoes;
}

} // namespace

GListVMenus::GListVMenus(GListVLista* lista) : QObject(lista), lista_(lista) {
    menu_ = new QMenu(QStringLiteral("GLISTV"), lista);
    menu_->setObjectName(QStringLiteral("M_Menu"));
    menuColuna_ = new QMenu(QStringLiteral("GLISTVCOL"), lista);
    menuColuna_->setObjectName(QStringLiteral("M_MenuCol"));
    especial_ = new QMenu(lista);
    especial_->setObjectName(QStringLiteral("M_Special"));
    opcoes_ = Monta(menu_, kOpcoes);
    // The submenu hangs on the "Special Options" item; that item gets no triggered handler below,
    // because it only opens the submenu.
    opcoes_[10]->setMenu(especial_);
    especiais_ = Monta(especial_, kEspeciais);
    opcoesColuna_ = Monta(menuColuna_, kColuna);
    // Each lambda captures its index by value, so the handler knows which row fired; separators
    // never emit triggered and get no connection.
    for (int i = 0; i < opcoes_.size(); ++i)
        if (i != 10 && !opcoes_[i]->isSeparator())
            connect(opcoes_[i], &QAction::triggered, this, [this, i] { EscolheOpcao(i); });
    for (int i = 0; i < especiais_.size(); ++i)
        if (!especiais_[i]->isSeparator())
            connect(especiais_[i], &QAction::triggered, this, [this, i] { EscolheEspecial(i); });
    for (int i = 0; i < opcoesColuna_.size(); ++i)
        if (!opcoesColuna_[i]->isSeparator())
            connect(opcoesColuna_[i], &QAction::triggered, this, [this, i] { EscolheOpcaoColuna(i); });
    // Only two ticks start from the appearance: the status bar item is the inverse of HideStatus,
    // and Save Stripes mirrors SaveGridStripes; the others wait for MarcaPropriedade.
    const GListVAparencia& a = lista->Aparencia();
    opcoes_[3]->setChecked(!a.HideStatus);
    especiais_[4]->setChecked(a.SaveGridStripes);
}

GListVMenus::~GListVMenus() = default;

// setChecked emits toggled, not triggered, so mirroring a property here never re-enters the
// Escolhe handlers.
void GListVMenus::MarcaPropriedade(PropGrade id, bool valor) {
    switch (id) {
    case PropGrade::RemoveInitialTop:
        opcoes_[0]->setChecked(valor);
        break;
    case PropGrade::ShowFilterBar:
        opcoes_[2]->setChecked(valor);
        break;
    case PropGrade::HideStatus:
        // The item reads "Status Bar" and is ticked when the bar shows, which is the inverse of
        // HideStatus.
        opcoes_[3]->setChecked(!valor);
        break;
    case PropGrade::ShowSumBar:
        opcoes_[5]->setChecked(valor);
        break;
    case PropGrade::ShowMaxBar:
        opcoes_[6]->setChecked(valor);
        break;
    case PropGrade::ShowMinBar:
        opcoes_[7]->setChecked(valor);
        break;
    case PropGrade::ShowAvgBar:
        opcoes_[8]->setChecked(valor);
        break;
    case PropGrade::Stripes:
        especiais_[0]->setChecked(valor);
        break;
    case PropGrade::SaveGridBars:
        especiais_[2]->setChecked(valor);
        break;
    case PropGrade::SaveGridCols:
        especiais_[3]->setChecked(valor);
        break;
    case PropGrade::SaveGridStripes:
        especiais_[4]->setChecked(valor);
        break;
    default:
        break;
    }
}

// Each set bit disables items: 1 Save Cols, 2 Save Bars, 4 both Stripes and Save Stripes. For
// example, flags 5 disables Save Cols, Stripes and Save Stripes and enables Save Bars.
void GListVMenus::DesabilitaEspeciais(int flags) {
    especiais_[3]->setEnabled(!(flags & 1));
    especiais_[2]->setEnabled(!(flags & 2));
    especiais_[0]->setEnabled(!(flags & 4));
    especiais_[4]->setEnabled(!(flags & 4));
}

void GListVMenus::MostraMenuGrade(const QPoint& global) {
    FonteGrade* fonte = lista_->Fonte();
    bool cancela = false;
    // The data side may cancel through the reference flag; with no data side the menu still opens,
    // but with Remove Top disabled.
    if (fonte) fonte->EventoMenuButtonClick(cancela);
    if (cancela) return;
    opcoes_[0]->setEnabled(fonte && fonte->InitialTop() > 0);
    menu_->popup(global);
}

void GListVMenus::PreparaMenuColuna(int coluna) {
    FonteGrade* fonte = lista_->Fonte();
    // Columns are 1-based; on a rejected column tag_ keeps its previous value, which
    // MostraMenuColuna uses to decide whether to show the menu.
    if (!fonte || coluna < 1 || coluna > fonte->ColumnCount()) return;
    // The totals items only apply when the column's Tipo is 1; for any other column they are
    // disabled and unticked whatever flags are stored.
    const bool numerica = fonte->Coluna(coluna).Tipo == 1;
    const VistaColuna& e = fonte->EstadoColuna(coluna);
    const bool marcas[] = {e.ShowSumCol, e.ShowMaxCol, e.ShowMinCol, e.ShowAvgCol};
    for (int i = 0; i < 4; ++i) {
        opcoesColuna_[i]->setEnabled(numerica);
        opcoesColuna_[i]->setChecked(numerica && marcas[i]);
    }
    // OrderDirection 1 ticks ascending, -1 ticks descending, and 0 leaves both clear.
    opcoesColuna_[5]->setChecked(e.OrderDirection == 1);
    opcoesColuna_[6]->setChecked(e.OrderDirection == -1);
    tag_ = coluna;
}

void GListVMenus::MostraMenuColuna(int coluna, const QPoint& global) {
    PreparaMenuColuna(coluna);
    if (tag_ == coluna) menuColuna_->popup(global);
}

void GListVMenus::EscolheOpcao(int) {
    // The triggered item already flipped its tick; every item is then applied from the ticks.
    lista_->ElevaQuiet();
    lista_->Define(PropGrade::ShowFilterBar, opcoes_[2]->isChecked());
    lista_->Define(PropGrade::HideStatus, !opcoes_[3]->isChecked());
    lista_->Define(PropGrade::ShowSumBar, opcoes_[5]->isChecked());
    lista_->Define(PropGrade::ShowMaxBar, opcoes_[6]->isChecked());
    lista_->Define(PropGrade::ShowMinBar, opcoes_[7]->isChecked());
    lista_->Define(PropGrade::ShowAvgBar, opcoes_[8]->isChecked());
    if (FonteGrade* fonte = lista_->Fonte()) fonte->ComputeLocalTotals(true);
    const bool remove = opcoes_[0]->isChecked();
    // Remove Top is written only when its tick differs from the stored value.
    if (lista_->Valor(PropGrade::RemoveInitialTop).toBool() != remove)
        lista_->Define(PropGrade::RemoveInitialTop, remove);
    lista_->BaixaQuiet();
    lista_->ApplyListViewStyle();
}

void GListVMenus::EscolheEspecial(int i) {
    // Restore resets the column widths and positions first; then all four flags are written back
    // from their ticks, whichever item was clicked.
    if (i == 6) RestoreColumns();
    lista_->Define(PropGrade::Stripes, especiais_[0]->isChecked());
    lista_->Define(PropGrade::SaveGridBars, especiais_[2]->isChecked());
    lista_->Define(PropGrade::SaveGridCols, especiais_[3]->isChecked());
    lista_->Define(PropGrade::SaveGridStripes, especiais_[4]->isChecked());
}

void GListVMenus::EscolheOpcaoColuna(int i) {
    FonteGrade* fonte = lista_->Fonte();
    if (!fonte || tag_ < 1 || tag_ > fonte->ColumnCount()) return;
    // The tick has already flipped, so it is the new value; for example, unticking Ord Asc calls
    // DefineOrderColumn(tag_, 0), which clears the order.
    const bool marcado = opcoesColuna_[i]->isChecked();
    VistaColuna& e = fonte->EstadoColuna(tag_);
    switch (i) {
    case 0:
        e.ShowSumCol = marcado;
        break;
    case 1:
        e.ShowMaxCol = marcado;
        break;
    case 2:
        e.ShowMinCol = marcado;
        break;
    case 3:
        e.ShowAvgCol = marcado;
        break;
    case 5:
        fonte->DefineOrderColumn(tag_, marcado ? 1 : 0);
        return;
    case 6:
        fonte->DefineOrderColumn(tag_, marcado ? -1 : 0);
        return;
    default:
        return;
    }
    // Only the totals items get here, since the order cases return early: recompute the totals,
    // filter and order again, then redraw the status bar.
    fonte->ComputeLocalTotals(true);
    fonte->ApplyFilterAndOrder();
    lista_->DrawStatusBar(false);
}

void GListVMenus::RestoreColumns() {
    FonteGrade* fonte = lista_->Fonte();
    if (!fonte) return;
    // Every column from 1 to ColumnCount goes back to its initial width and position, followed by
    // one layout and one repaint.
    for (int c = 1; c <= fonte->ColumnCount(); ++c) {
        VistaColuna& e = fonte->EstadoColuna(c);
        e.Width = e.InitialWidth;
        e.Position = e.InitialPosition;
    }
    lista_->LayoutColumns();
    lista_->Refresh();
}

} // namespace zorv
