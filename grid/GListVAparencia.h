#pragma once
#include <QFont>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <vector>
#include "Cores.h"

namespace zorv {

class GListVLista;

// The grid's saved properties, in the order in which they are saved.
enum class PropGrade {
    BackColor,
    EditBackColor,
    EditTextColor,
    CellBackColor,
    CellTextColor,
    FullRowSelect,
    TrackSelect,
    HideSelect,
    HideFocus,
    GridLines,
    Locked,
    Enabled,
    FlatHeader,
    HideHeader,
    HideStatus,
    HideCaption,
    HideLeftBar,
    HideHScroll,
    Stripes,
    StripesBackColor,
    StripesTextColor,
    SelectBackColor,
    SelectTextColor,
    ColSelectBackColor,
    ColSelectTextColor,
    CaptionBackColor,
    CaptionTextColor,
    FilterBackColor,
    FilterTextColor,
    StatusBackColor,
    StatusTextColor,
    LeftBackColor,
    SumBackColor,
    SumTextColor,
    AvgBackColor,
    AvgTextColor,
    MinBackColor,
    MinTextColor,
    MaxBackColor,
    MaxTextColor,
    GridLinesColor,
    ColHeaderBackColor,
    ColHeaderTextColor,
    UboundMode,
    BorderStyle,
    HeaderHeight,
    RowHeight,
    LeftBarWidth,
    AllowEdit,
    AllowInsert,
    AllowDelete,
    ManualUpdate,
    ManualDelete,
    NavigationAddMode,
    NavigationEditNavigation,
    ShowFilterBar,
    ShowTopField,
    RemoveInitialTop,
    ShowSumBar,
    ShowMaxBar,
    ShowMinBar,
    ShowAvgBar,
    ShowGridCaption,
    ShowCloseButton,
    ShowGridControl,
    SaveGridBars,
    SaveGridCols,
    SaveGridStripes,
    Caption,
    Font,
    ColumnCount,
    CacheSize,
    AutoApplyFilter, // not saved; loading sets it true
    AutoRebind,      // not saved; loading sets it true
};

// How a property's setter reacts (the view's property classes).
enum class ClassePropriedade {
    Estilo,     // restyles the list, shows or hides the strips and redraws
    Pintura,    // redraws the frame (header, bars) unless loading
    Barra,      // shows or hides a strip; an aggregate bar asks the data side for its totals
    Listras,    // restyles; a caching grid re-reads its rows
    SalvaFlag,  // which parts of the layout the shell keeps
    Flag,       // stored only
    Habilitado, // enables or disables the grid
    Borda,      // frame: 0 none, 1 flat, 2 sunken
    Fonte,
    Dados, // belongs to the data side
};

enum class TipoPropriedade { Cor, Logico, Inteiro, Twips, Texto, Fonte };

struct DescricaoPropriedade {
    PropGrade id;
    const char* chave; // property-bag key
    TipoPropriedade tipo;
    ClassePropriedade classe;
    QVariant padrao;     // not written when equal; Twips kinds hold pixels
    QVariant padraoLido; // taken when the key is missing
};

// Every saved property, in saving order.
const std::vector<DescricaoPropriedade>& TabelaPropriedadesGrade();
const DescricaoPropriedade& DescricaoDe(PropGrade id);

// The view's appearance values. Defaults are the saved defaults (a new grid and a grid whose
// bag lacks a key look alike), stripes on &HE0E0E0. Colours are 0x00BBGGRR with the high bit
// naming a system colour; HeaderHeight, RowHeight and LeftBarWidth are twips.
struct GListVAparencia {
    GListVAparencia();

    quint32 BackColor = kFundoJanela;
    quint32 EditBackColor = 0x80FFFF;
    quint32 EditTextColor = kTextoBotao;
    quint32 CellBackColor = kFundoJanela;
    quint32 CellTextColor = kTextoBotao;
    bool FullRowSelect = true;
    bool TrackSelect = false;
    bool HideSelect = false;
    bool HideFocus = false;
    bool GridLines = true;
    bool Locked = false;
    bool Enabled = true;
    bool FlatHeader = true;
    bool HideHeader = false;
    bool HideStatus = false;
    bool HideCaption = false;
    bool HideLeftBar = false;
    bool HideHScroll = false;
    bool Stripes = false;
    quint32 StripesBackColor = 0xE0E0E0;
    quint32 StripesTextColor = kTextoBotao;
    quint32 SelectBackColor = kDestaque;
    quint32 SelectTextColor = kTextoDestaque;
    quint32 ColSelectBackColor = kFaceBotao;
    quint32 ColSelectTextColor = 0xC00000;
    quint32 CaptionBackColor = kFaceBotao;
    quint32 CaptionTextColor = kTextoBotao;
    quint32 FilterBackColor = 0x80FFFF;
    quint32 FilterTextColor = kTextoJanela;
    quint32 StatusBackColor = kFaceBotao;
    quint32 StatusTextColor = kTextoBotao;
    quint32 LeftBackColor = kFaceBotao;
    quint32 SumBackColor = kFaceBotao;
    quint32 SumTextColor = 0xFF0000;
    quint32 AvgBackColor = kFaceBotao;
    quint32 AvgTextColor = 0x4080;
    quint32 MinBackColor = kFaceBotao;
    quint32 MinTextColor = 0xFF;
    quint32 MaxBackColor = kFaceBotao;
    quint32 MaxTextColor = 0xC000;
    quint32 GridLinesColor = 0xE0E0E0;
    quint32 ColHeaderBackColor = kFaceBotao;
    quint32 ColHeaderTextColor = kTextoBotao;
    int BorderStyle = 2;
    double HeaderHeight = 0; // twips; the constructor sets 17 px
    int RowHeight = 0;       // twips; 14 px
    double LeftBarWidth = 0; // twips; 20 px
    bool ShowFilterBar = false;
    bool ShowTopField = false;
    bool ShowSumBar = false;
    bool ShowMaxBar = false;
    bool ShowMinBar = false;
    bool ShowAvgBar = false;
    bool ShowGridCaption = true;
    bool ShowCloseButton = false;
    bool ShowGridControl = true;
    bool SaveGridBars = false;
    bool SaveGridCols = false;
    bool SaveGridStripes = true;
    QString Caption;
    QFont Font;

    // The stored value of a view property (invalid for a data-side one).
    QVariant Valor(PropGrade id) const;
    // Stores a view property converted to its type; false for a data-side one.
    bool Guarda(PropGrade id, const QVariant& valor);
};

// The property bag of a form: keys match without regard to case.
// Writes every property that differs from its saved default (the font against `fontePadrao`).
void GravaPropriedades(const GListVLista& grade, QVariantMap& bag, const QFont& fontePadrao);
// Loads a grid the way a form does on every run: each property through its setter in the
// loading order, a missing key giving the saved default (the container's font for Font), then
// AutoApplyFilter and AutoRebind true and a new layout.
void LePropriedades(GListVLista& grade, const QVariantMap& bag, const QFont& fontePadrao);

// The layout the shell keeps per workstation in ZORV.INI, in the form's section. `grade` is
// the detail grid's array index, or kGradePrincipal for grdBrowse. Detail grids key the column
// widths with both numbers ("Larg grd <grid> <column>"); the main grid "Larg grdBrowse <column>".
// Booleans are written -1/0 and any non-zero integer reads as true; a missing key leaves the
// property as it is. grdBrowse takes back every bar and stripes key present; a detail grid only
// those its restored save flags cover. Column widths need "Save Cols" on both. Failures are
// ignored.
constexpr int kGradePrincipal = -1;
void SalvaLayoutGrade(const GListVLista& grade, const QString& secao, int numeroGrade,
                      const QString& arquivoIni);
void RestauraLayoutGrade(GListVLista& grade, const QString& secao, int numeroGrade,
                         const QString& arquivoIni);

} // namespace zorv
