/*
 * Keeps one table describing every grid property: its key, value type, class, the default it is
 * saved against and the default it is read with. A parallel list of member pointers links each
 * view property to a field of GListVAparencia, so Valor and Guarda can read and write by id.
 * GravaPropriedades writes a property bag with default values left out, and LePropriedades reads
 * it back in its own order, filling in every missing key. SalvaLayoutGrade and RestauraLayoutGrade
 * store the user's layout in an INI section: row height, save flags, bars, column widths and
 * aggregates, and stripes. Main and detail grids use different key names.
 */
#include "GListVAparencia.h"
#include "Cores.h"

#include <QFontMetrics>
#include <optional>
#include <type_traits>
#include <variant>

#include "GListVLista.h"
#include "Ini.h"
#include "Twips.h"

namespace zorv {

namespace {

using P = PropGrade;
using C = ClassePropriedade;
using T = TipoPropriedade;

// A colour entry that uses the same value as its saving default and its reading default.
DescricaoPropriedade Cor(P id, const char* chave, C classe, quint32 padrao) {
    return {id, chave, T::Cor, classe, QVariant(padrao), QVariant(padrao)};
}
DescricaoPropriedade Logico(P id, const char* chave, C classe, bool padrao) {
    return {id, chave, T::Logico, classe, QVariant(padrao), QVariant(padrao)};
}
DescricaoPropriedade Inteiro(P id, const char* chave, C classe, int padrao) {
    return {id, chave, T::Inteiro, classe, QVariant(padrao), QVariant(padrao)};
}
// Here the defaults are in pixels even though the type is twips. PadraoEmUnidades scales them to
// twips when they are compared or read.
DescricaoPropriedade Pixels(P id, const char* chave, int pixels) {
    return {id, chave, T::Twips, C::Estilo, QVariant(pixels), QVariant(pixels)};
}

// Entries must stay in PropGrade's numbering: DescricaoDe and CamposAparencia index by the enum
// value. This order is also the order in which GravaPropriedades visits the properties.
std::vector<DescricaoPropriedade> MontaTabela() {
    std::vector<DescricaoPropriedade> t{
        Cor(P::BackColor, "BackColor", C::Estilo, kFundoJanela),
        Cor(P::EditBackColor, "EditBackColor", C::Estilo, 0x80FFFF),
        Cor(P::EditTextColor, "EditTextColor", C::Estilo, kTextoBotao),
        Cor(P::CellBackColor, "CellBackColor", C::Estilo, kFundoJanela),
        Cor(P::CellTextColor, "CellTextColor", C::Estilo, kTextoBotao),
        Logico(P::FullRowSelect, "FullRowSelect", C::Flag, true),
        Logico(P::TrackSelect, "TrackSelect", C::Flag, false),
        Logico(P::HideSelect, "HideSelect", C::Estilo, false),
        Logico(P::HideFocus, "HideFocus", C::Estilo, false),
        Logico(P::GridLines, "GridLines", C::Estilo, true),
        Logico(P::Locked, "Locked", C::Flag, false),
        Logico(P::Enabled, "Enabled", C::Habilitado, true),
        Logico(P::FlatHeader, "FlatHeader", C::Estilo, true),
        Logico(P::HideHeader, "HideHeader", C::Estilo, false),
        Logico(P::HideStatus, "HideStatus", C::Barra, false),
        Logico(P::HideCaption, "HideCaption", C::Barra, false),
        Logico(P::HideLeftBar, "HideLeftBar", C::Estilo, false),
        Logico(P::HideHScroll, "HideHScroll", C::Estilo, false),
        Logico(P::Stripes, "Stripes", C::Listras, false),
        // A missing key reads as &HE0E0E0 while &HD1D1D1 is the value left out of the bag.
        {P::StripesBackColor, "StripesBackColor", T::Cor, C::Estilo, QVariant(quint32(0xD1D1D1)),
         QVariant(quint32(0xE0E0E0))},
        Cor(P::StripesTextColor, "StripesTextColor", C::Estilo, kTextoBotao),
        Cor(P::SelectBackColor, "SelectBackColor", C::Estilo, kDestaque),
        Cor(P::SelectTextColor, "SelectTextColor", C::Estilo, kTextoDestaque),
        Cor(P::ColSelectBackColor, "ColSelectBackColor", C::Estilo, kFaceBotao),
        Cor(P::ColSelectTextColor, "ColSelectTextColor", C::Estilo, 0xC00000),
        Cor(P::CaptionBackColor, "CaptionBackColor", C::Pintura, kFaceBotao),
        Cor(P::CaptionTextColor, "CaptionTextColor", C::Pintura, kTextoBotao),
        Cor(P::FilterBackColor, "FilterBackColor", C::Pintura, 0x80FFFF),
        Cor(P::FilterTextColor, "FilterTextColor", C::Pintura, kTextoJanela),
        Cor(P::StatusBackColor, "StatusBackColor", C::Pintura, kFaceBotao),
        Cor(P::StatusTextColor, "StatusTextColor", C::Pintura, kTextoBotao),
        Cor(P::LeftBackColor, "LeftBackColor", C::Pintura, kFaceBotao),
        Cor(P::SumBackColor, "SumBackColor", C::Pintura, kFaceBotao),
        Cor(P::SumTextColor, "SumTextColor", C::Pintura, 0xFF0000),
        Cor(P::AvgBackColor, "AvgBackColor", C::Pintura, kFaceBotao),
        Cor(P::AvgTextColor, "AvgTextColor", C::Pintura, 0x4080),
        Cor(P::MinBackColor, "MinBackColor", C::Pintura, kFaceBotao),
        Cor(P::MinTextColor, "MinTextColor", C::Pintura, 0xFF),
        Cor(P::MaxBackColor, "MaxBackColor", C::Pintura, kFaceBotao),
        Cor(P::MaxTextColor, "MaxTextColor", C::Pintura, 0xC000),
        Cor(P::GridLinesColor, "GridLinesColor", C::Pintura, 0xE0E0E0),
        Cor(P::ColHeaderBackColor, "ColHeaderBackColor", C::Pintura, kFaceBotao),
        Cor(P::ColHeaderTextColor, "ColHeaderTextColor", C::Pintura, kTextoBotao),
        Logico(P::UboundMode, "UBoundMode", C::Dados, false),
        Inteiro(P::BorderStyle, "BorderStyle", C::Borda, 2),
        Pixels(P::HeaderHeight, "HeaderHeight", 17),
        Pixels(P::RowHeight, "RowHeight", 14),
        Pixels(P::LeftBarWidth, "LeftBarWidth", 20),
        Logico(P::AllowEdit, "AllowEdit", C::Dados, false),
        Logico(P::AllowInsert, "AllowInsert", C::Dados, false),
        Logico(P::AllowDelete, "AllowDelete", C::Dados, false),
        Logico(P::ManualUpdate, "ManualUpdate", C::Dados, false),
        Logico(P::ManualDelete, "ManualDelete", C::Dados, false),
        Inteiro(P::NavigationAddMode, "NavigationAddMode", C::Dados, -1),
        Inteiro(P::NavigationEditNavigation, "NavigationEditNavigation", C::Dados, -1),
        Logico(P::ShowFilterBar, "ShowFilterBar", C::Barra, false),
        Logico(P::ShowTopField, "ShowTopField", C::Estilo, false),
        Logico(P::RemoveInitialTop, "RemoveInitialTop", C::Dados, false),
        Logico(P::ShowSumBar, "ShowSumBar", C::Barra, false),
        Logico(P::ShowMaxBar, "ShowMaxBar", C::Barra, false),
        Logico(P::ShowMinBar, "ShowMinBar", C::Barra, false),
        Logico(P::ShowAvgBar, "ShowAvgBar", C::Barra, false),
        Logico(P::ShowGridCaption, "ShowGridCaption", C::Estilo, true),
        Logico(P::ShowCloseButton, "ShowCloseButton", C::Estilo, false),
        Logico(P::ShowGridControl, "ShowGridControl", C::Estilo, true),
        Logico(P::SaveGridBars, "SaveGridBars", C::SalvaFlag, false),
        Logico(P::SaveGridCols, "SaveGridCols", C::SalvaFlag, false),
        Logico(P::SaveGridStripes, "SaveGridStripes", C::SalvaFlag, true),
        {P::Caption, "Caption", T::Texto, C::Estilo, QVariant(QString()), QVariant(QString())},
        {P::Font, "Font", T::Fonte, C::Fonte, QVariant(), QVariant()},
        Inteiro(P::ColumnCount, "ColumnCount", C::Dados, 0),
        Inteiro(P::CacheSize, "CacheSize", C::Dados, 0),
        Logico(P::AutoApplyFilter, "AutoApplyFilter", C::Dados, true),
        Logico(P::AutoRebind, "AutoRebind", C::Dados, false),
    };
    return t;
}

// The loading order (it differs from the saving order in a few places).
const std::vector<PropGrade>& OrdemLeitura() {
    // Lists the same ids as the table. Enabled comes after HideHScroll, GridLinesColor after
    // ColHeaderTextColor, and AutoApplyFilter and AutoRebind right after ShowFilterBar. Because
    // LePropriedades defines each property in this order, a property later in the list is still at
    // its old value while an earlier one is set.
    static const std::vector<PropGrade> ordem{P::BackColor,
                                              P::EditBackColor,
                                              P::EditTextColor,
                                              P::CellBackColor,
                                              P::CellTextColor,
                                              P::FullRowSelect,
                                              P::TrackSelect,
                                              P::HideSelect,
                                              P::HideFocus,
                                              P::GridLines,
                                              P::Locked,
                                              P::FlatHeader,
                                              P::HideHeader,
                                              P::HideStatus,
                                              P::HideCaption,
                                              P::HideLeftBar,
                                              P::HideHScroll,
                                              P::Enabled,
                                              P::Stripes,
                                              P::StripesBackColor,
                                              P::StripesTextColor,
                                              P::SelectBackColor,
                                              P::SelectTextColor,
                                              P::ColSelectBackColor,
                                              P::ColSelectTextColor,
                                              P::CaptionBackColor,
                                              P::CaptionTextColor,
                                              P::FilterBackColor,
                                              P::FilterTextColor,
                                              P::StatusBackColor,
                                              P::StatusTextColor,
                                              P::LeftBackColor,
                                              P::SumBackColor,
                                              P::SumTextColor,
                                              P::AvgBackColor,
                                              P::AvgTextColor,
                                              P::MinBackColor,
                                              P::MinTextColor,
                                              P::MaxBackColor,
                                              P::MaxTextColor,
                                              P::ColHeaderBackColor,
                                              P::ColHeaderTextColor,
                                              P::GridLinesColor,
                                              P::UboundMode,
                                              P::BorderStyle,
                                              P::HeaderHeight,
                                              P::RowHeight,
                                              P::LeftBarWidth,
                                              P::AllowEdit,
                                              P::AllowInsert,
                                              P::AllowDelete,
                                              P::ManualUpdate,
                                              P::ManualDelete,
                                              P::NavigationAddMode,
                                              P::NavigationEditNavigation,
                                              P::ShowFilterBar,
                                              P::AutoApplyFilter,
                                              P::AutoRebind,
                                              P::ShowTopField,
                                              P::RemoveInitialTop,
                                              P::ShowSumBar,
                                              P::ShowMaxBar,
                                              P::ShowMinBar,
                                              P::ShowAvgBar,
                                              P::ShowGridCaption,
                                              P::ShowCloseButton,
                                              P::ShowGridControl,
                                              P::SaveGridBars,
                                              P::SaveGridCols,
                                              P::SaveGridStripes,
                                              P::Caption,
                                              P::Font,
                                              P::ColumnCount,
                                              P::CacheSize};
    return ordem;
}

// These two are never written to the bag. LePropriedades forces them to true instead of reading
// them.
bool Salvo(const DescricaoPropriedade& d) {
    return d.id != P::AutoApplyFilter && d.id != P::AutoRebind;
}

// A bag value by key, without regard to case ("UBoundMode" is read back as "UboundMode").
QVariant ValorBag(const QVariantMap& bag, const QString& chave) {
    // A linear scan of the bag. If two keys differ only in case, the one that comes first in
    // QMap's key order wins. A missing key gives an invalid QVariant, which callers treat as
    // absent.
    for (auto it = bag.cbegin(); it != bag.cend(); ++it)
        if (it.key().compare(chave, Qt::CaseInsensitive) == 0) return it.value();
    return {};
}

// A value that is not numeric becomes 0. Wider values keep their low 32 bits, so -1 becomes
// 0xFFFFFFFF.
quint32 ParaCor(const QVariant& v) {
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok ? static_cast<quint32>(n) : 0;
}

// Bag and INI hold twips; the table's pixel defaults follow the screen.
QVariant PadraoEmUnidades(const DescricaoPropriedade& d, bool lido) {
    // `lido` picks the reading default over the saving default. Twips entries are multiplied out:
    // RowHeight's 14 pixels at 15 twips a pixel gives 210.
    const QVariant& v = lido ? d.padraoLido : d.padrao;
    if (d.tipo == T::Twips) return QVariant(v.toInt() * TwipsPorPixelX());
    return v;
}

// Compares the way each type is stored. Colours go through ParaCor, so the string "255" and the
// integer 255 match. Twips are rounded, so 210.4 and 210 match, which keeps a value within
// rounding of its default out of the bag.
bool Iguais(const DescricaoPropriedade& d, const QVariant& a, const QVariant& b) {
    switch (d.tipo) {
    case T::Cor:
        return ParaCor(a) == ParaCor(b);
    case T::Logico:
        return a.toBool() == b.toBool();
    case T::Inteiro:
        return a.toInt() == b.toInt();
    case T::Twips:
        return qRound(a.toDouble()) == qRound(b.toDouble());
    case T::Texto:
        return a.toString() == b.toString();
    case T::Fonte:
        return a.value<QFont>() == b.value<QFont>();
    }
    return false;
}

// Truth as written to the INI: -1 for true, 0 for false. On reading, any nonzero value counts as
// true.
QString Booleano(bool v) {
    return v ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace

// Built on first use and shared by every grid afterwards.
const std::vector<DescricaoPropriedade>& TabelaPropriedadesGrade() {
    static const std::vector<DescricaoPropriedade> tabela = MontaTabela();
    return tabela;
}

// Relies on the table order following PropGrade's numbering. An id beyond the table's size would
// index past its end.
const DescricaoPropriedade& DescricaoDe(PropGrade id) {
    return TabelaPropriedadesGrade()[static_cast<size_t>(id)];
}

// Uses the same pixel defaults as the table's HeaderHeight, RowHeight and LeftBarWidth entries,
// converted to twips at the current screen's scale.
GListVAparencia::GListVAparencia() {
    HeaderHeight = 17.0 * TwipsPorPixelX();
    RowHeight = 14 * TwipsPorPixelX();
    LeftBarWidth = 20.0 * TwipsPorPixelX();
}

namespace {

// Where each view property lives in GListVAparencia; data-side properties have no place.
using CampoAparencia =
    std::variant<std::monostate, quint32 GListVAparencia::*, bool GListVAparencia::*, int GListVAparencia::*,
                 double GListVAparencia::*, QString GListVAparencia::*, QFont GListVAparencia::*>;

// One slot per table entry, at the same index. Ids with no place in GListVAparencia stay
// monostate; these include the data-side ones such as UboundMode, AllowEdit, ColumnCount and
// AutoRebind.
const std::vector<CampoAparencia>& CamposAparencia() {
    using A = GListVAparencia;
    static const std::vector<CampoAparencia> campos = [] {
        const std::pair<PropGrade, CampoAparencia> lugares[] = {
            {P::BackColor, &A::BackColor},
            {P::EditBackColor, &A::EditBackColor},
            {P::EditTextColor, &A::EditTextColor},
            {P::CellBackColor, &A::CellBackColor},
            {P::CellTextColor, &A::CellTextColor},
            {P::FullRowSelect, &A::FullRowSelect},
            {P::TrackSelect, &A::TrackSelect},
            {P::HideSelect, &A::HideSelect},
            {P::HideFocus, &A::HideFocus},
            {P::GridLines, &A::GridLines},
            {P::Locked, &A::Locked},
            {P::Enabled, &A::Enabled},
            {P::FlatHeader, &A::FlatHeader},
            {P::HideHeader, &A::HideHeader},
            {P::HideStatus, &A::HideStatus},
            {P::HideCaption, &A::HideCaption},
            {P::HideLeftBar, &A::HideLeftBar},
            {P::HideHScroll, &A::HideHScroll},
            {P::Stripes, &A::Stripes},
            {P::StripesBackColor, &A::StripesBackColor},
            {P::StripesTextColor, &A::StripesTextColor},
            {P::SelectBackColor, &A::SelectBackColor},
            {P::SelectTextColor, &A::SelectTextColor},
            {P::ColSelectBackColor, &A::ColSelectBackColor},
            {P::ColSelectTextColor, &A::ColSelectTextColor},
            {P::CaptionBackColor, &A::CaptionBackColor},
            {P::CaptionTextColor, &A::CaptionTextColor},
            {P::FilterBackColor, &A::FilterBackColor},
            {P::FilterTextColor, &A::FilterTextColor},
            {P::StatusBackColor, &A::StatusBackColor},
            {P::StatusTextColor, &A::StatusTextColor},
            {P::LeftBackColor, &A::LeftBackColor},
            {P::SumBackColor, &A::SumBackColor},
            {P::SumTextColor, &A::SumTextColor},
            {P::AvgBackColor, &A::AvgBackColor},
            {P::AvgTextColor, &A::AvgTextColor},
            {P::MinBackColor, &A::MinBackColor},
            {P::MinTextColor, &A::MinTextColor},
            {P::MaxBackColor, &A::MaxBackColor},
            {P::MaxTextColor, &A::MaxTextColor},
            {P::GridLinesColor, &A::GridLinesColor},
            {P::ColHeaderBackColor, &A::ColHeaderBackColor},
            {P::ColHeaderTextColor, &A::ColHeaderTextColor},
            {P::BorderStyle, &A::BorderStyle},
            {P::HeaderHeight, &A::HeaderHeight},
            {P::RowHeight, &A::RowHeight},
            {P::LeftBarWidth, &A::LeftBarWidth},
            {P::ShowFilterBar, &A::ShowFilterBar},
            {P::ShowTopField, &A::ShowTopField},
            {P::ShowSumBar, &A::ShowSumBar},
            {P::ShowMaxBar, &A::ShowMaxBar},
            {P::ShowMinBar, &A::ShowMinBar},
            {P::ShowAvgBar, &A::ShowAvgBar},
            {P::ShowGridCaption, &A::ShowGridCaption},
            {P::ShowCloseButton, &A::ShowCloseButton},
            {P::ShowGridControl, &A::ShowGridControl},
            {P::SaveGridBars, &A::SaveGridBars},
            {P::SaveGridCols, &A::SaveGridCols},
            {P::SaveGridStripes, &A::SaveGridStripes},
            {P::Caption, &A::Caption},
            {P::Font, &A::Font},
        };
        // Sized to the table so that every id can be indexed. Any id not listed in `lugares` keeps
        // the default monostate.
        std::vector<CampoAparencia> v(TabelaPropriedadesGrade().size());
        for (const auto& [id, campo] : lugares)
            v[static_cast<size_t>(id)] = campo;
        return v;
    }();
    return campos;
}

} // namespace

// An id with no field reads as an invalid QVariant. Any other id is wrapped as the member's own
// type (quint32, bool, int, double, QString or QFont).
QVariant GListVAparencia::Valor(PropGrade id) const {
    return std::visit(
        [this](auto campo) -> QVariant {
            if constexpr (std::is_same_v<decltype(campo), std::monostate>)
                return {};
            else
                return QVariant::fromValue(this->*campo);
        },
        CamposAparencia()[static_cast<size_t>(id)]);
}

// Refuses both data-class properties and ids without a field, returning false so the caller knows
// nothing was stored.
bool GListVAparencia::Guarda(PropGrade id, const QVariant& v) {
    if (DescricaoDe(id).classe == C::Dados) return false;
    return std::visit(
        [this, &v](auto campo) {
            using Campo = decltype(campo);
            if constexpr (std::is_same_v<Campo, std::monostate>)
                return false;
            else {
                // The target's type picks the conversion. Colours go through ParaCor, which
                // accepts any integer form. Everything else uses QVariant::value, which yields 0,
                // false or empty when the value does not convert.
                auto& alvo = this->*campo;
                using Valor = std::remove_reference_t<decltype(alvo)>;
                if constexpr (std::is_same_v<Valor, quint32>)
                    alvo = ParaCor(v);
                else
                    alvo = v.value<Valor>();
                return true;
            }
        },
        CamposAparencia()[static_cast<size_t>(id)]);
}

// Walks the table in order and skips the two properties that are never saved. Any key whose value
// equals its saving default is removed from the bag rather than written, so stale keys from an
// earlier save are cleared as well.
void GravaPropriedades(const GListVLista& grade, QVariantMap& bag, const QFont& fontePadrao) {
    for (const DescricaoPropriedade& d : TabelaPropriedadesGrade()) {
        if (!Salvo(d)) continue;
        const QString chave = QString::fromLatin1(d.chave);
        // When a data side is attached, ColumnCount is taken from it rather than from the grid's
        // own answer.
        QVariant valor = d.id == P::ColumnCount && grade.Fonte() ? QVariant(grade.Fonte()->ColumnCount())
                                                                 : grade.Valor(d.id);
        // A font is kept as its QFont::toString text, and only when it differs from the form's
        // default font.
        if (d.tipo == T::Fonte) {
            const QFont f = valor.value<QFont>();
            if (f == fontePadrao)
                bag.remove(chave);
            else
                bag.insert(chave, f.toString());
            continue;
        }
        // An invalid value (an id the grid does not answer) is dropped along with defaults. For
        // example, RowHeight 210 twips against 14 pixels at 15 twips a pixel is equal, so the key
        // goes.
        if (!valor.isValid() || Iguais(d, valor, PadraoEmUnidades(d, false))) {
            bag.remove(chave);
            continue;
        }
        // Normalised to an unsigned 32-bit number, whatever integer form the grid returned.
        if (d.tipo == T::Cor) valor = QVariant(ParaCor(valor));
        bag.insert(chave, valor);
    }
}

// Every id in the loading order gets a value, and a missing key takes its reading default. So a
// load also resets properties the bag does not mention. The style is applied once, after the
// loading flag is cleared.
void LePropriedades(GListVLista& grade, const QVariantMap& bag, const QFont& fontePadrao) {
    grade.DefineLoadingProperties(true);
    for (PropGrade id : OrdemLeitura()) {
        const DescricaoPropriedade& d = DescricaoDe(id);
        // Forced on, whatever the bag holds.
        if (id == P::AutoApplyFilter || id == P::AutoRebind) {
            grade.Define(id, true);
            continue;
        }
        // The key is written "UBoundMode" and read "UboundMode": the bag ignores case.
        const QString chave =
            id == P::UboundMode ? QStringLiteral("UboundMode") : QString::fromLatin1(d.chave);
        // Looked up without regard to case, so keys saved with any capitalisation are still found.
        QVariant v = ValorBag(bag, chave);
        // The bag may hold a real QFont or its text form. With no key at all, the form's default
        // font is used.
        if (d.tipo == T::Fonte) {
            QFont f = fontePadrao;
            if (v.isValid()) {
                if (v.canConvert<QFont>() && v.typeId() == QMetaType::QFont)
                    f = v.value<QFont>();
                else
                    f.fromString(v.toString());
            }
            grade.SetFont(f);
            continue;
        }
        // The reading default can differ from the saving one. A missing StripesBackColor becomes
        // 0xE0E0E0, not 0xD1D1D1.
        if (!v.isValid()) v = PadraoEmUnidades(d, true);
        if (d.tipo == T::Cor) v = QVariant(ParaCor(v));
        grade.Define(id, v);
    }
    grade.DefineLoadingProperties(false);
    grade.ApplyListViewStyle();
}

namespace {

// Builds INI key names. For the main grid, "Alt" becomes "Alt grdBrowse", "Save Bars" stays as it
// is, and width key "Larg" for column 2 becomes "Larg grdBrowse 2". For detail grid 3 these become
// "Alt grd 3", "Save Bars 3" and "Larg grd 3 2".
struct ChavesLayout {
    bool principal;
    int numero;
    // Key made of the base, the grid's name part and the grid number (detail grids only).
    QString Grade(const QString& base) const {
        return principal ? base + QStringLiteral(" grdBrowse")
                         : base + QStringLiteral(" grd ") + QString::number(numero);
    }
    QString Flag(const QString& base) const {
        return principal ? base : base + QLatin1Char(' ') + QString::number(numero);
    }
    QString Coluna(const QString& base, int coluna) const {
        return principal ? base + QStringLiteral(" grdBrowse ") + QString::number(coluna)
                         : base + QStringLiteral(" grd ") + QString::number(numero) + QLatin1Char(' ') +
                               QString::number(coluna);
    }
};

// `invertida` marks bars whose INI key says "Show" while the property says "Hide". With HideStatus
// true, "Show status bar" is written as 0.
struct BarraLayout {
    const char* chave;
    PropGrade prop;
    bool invertida;
};

constexpr BarraLayout kBarras[] = {
    {"Show filter bar", P::ShowFilterBar, false}, {"Show status bar", P::HideStatus, true},
    {"Show left bar", P::HideLeftBar, true},      {"Show sum bar", P::ShowSumBar, false},
    {"Show min bar", P::ShowMinBar, false},       {"Show max bar", P::ShowMaxBar, false},
    {"Show avg bar", P::ShowAvgBar, false},
};

// A blank or absent key gives nullopt, and the caller then leaves the current value untouched.
// Anything else is read as an integer, with 0 as LeIniInteiro's fallback.
std::optional<QString> LeChave(const QString& secao, const QString& chave, const QString& arquivo) {
    const QString v = LeIni(secao, chave, arquivo);
    if (v.trimmed().isEmpty()) return std::nullopt;
    return LeIniInteiro(secao, chave, 0, arquivo);
}

} // namespace

// Row height and the three save flags are always written. Bars, columns and stripes are written
// only when their flag is on. Columns also need an attached data side, and they run from 1 to its
// ColumnCount.
void SalvaLayoutGrade(const GListVLista& grade, const QString& secao, int numeroGrade,
                      const QString& arquivoIni) {
    const ChavesLayout k{numeroGrade == kGradePrincipal, numeroGrade};
    const GListVAparencia& a = grade.Aparencia();
    auto grava = [&](const QString& chave, const QString& valor) {
        GravaIni(secao, chave, valor, arquivoIni);
    };
    grava(k.Grade(QStringLiteral("Alt")), QString::number(a.RowHeight));
    grava(k.Flag(QStringLiteral("Save Bars")), Booleano(a.SaveGridBars));
    grava(k.Flag(QStringLiteral("Save Cols")), Booleano(a.SaveGridCols));
    grava(k.Flag(QStringLiteral("Save Stripes")), Booleano(a.SaveGridStripes));
    if (a.SaveGridBars) {
        for (const BarraLayout& b : kBarras) {
            const bool v = grade.Valor(b.prop).toBool();
            grava(k.Grade(QString::fromLatin1(b.chave)), Booleano(b.invertida ? !v : v));
        }
    }
    FonteGrade* fonte = grade.Fonte();
    if (a.SaveGridCols && fonte) {
        for (int j = 1; j <= fonte->ColumnCount(); ++j) {
            grava(k.Coluna(QStringLiteral("Larg"), j), QString::number(grade.ColumnWidth(j)));
            const VistaColuna& c = fonte->EstadoColuna(j);
            grava(k.Coluna(QStringLiteral("SumCol"), j), Booleano(c.ShowSumCol));
            grava(k.Coluna(QStringLiteral("AvgCol"), j), Booleano(c.ShowAvgCol));
            grava(k.Coluna(QStringLiteral("MaxCol"), j), Booleano(c.ShowMaxCol));
            grava(k.Coluna(QStringLiteral("MinCol"), j), Booleano(c.ShowMinCol));
        }
    }
    if (a.SaveGridStripes) grava(k.Grade(QStringLiteral("Stripes")), Booleano(a.Stripes));
}

// The three flags are restored first, because they decide what else is read. Keys missing from the
// INI leave the grid as it is. Column widths and aggregate switches are changed in place and
// followed by one frame redraw.
void RestauraLayoutGrade(GListVLista& grade, const QString& secao, int numeroGrade,
                         const QString& arquivoIni) {
    const ChavesLayout k{numeroGrade == kGradePrincipal, numeroGrade};
    auto le = [&](const QString& chave) { return LeChave(secao, chave, arquivoIni); };
    auto leLogico = [&](const QString& chave, PropGrade prop, bool invertida) {
        if (const auto v = le(chave)) {
            const bool b = v->toInt() != 0;
            grade.Define(prop, invertida ? !b : b);
        }
    };
    if (const auto v = le(k.Grade(QStringLiteral("Alt")))) grade.Define(P::RowHeight, v->toInt());
    leLogico(k.Flag(QStringLiteral("Save Bars")), P::SaveGridBars, false);
    leLogico(k.Flag(QStringLiteral("Save Cols")), P::SaveGridCols, false);
    leLogico(k.Flag(QStringLiteral("Save Stripes")), P::SaveGridStripes, false);
    // Read after the flags are defined, so the values just restored from the INI decide which of
    // the later keys are read.
    const GListVAparencia& a = grade.Aparencia();
    // grdBrowse takes every bar key present; a detail grid only what its flag says it saved.
    if (a.SaveGridBars || k.principal)
        for (const BarraLayout& b : kBarras)
            leLogico(k.Grade(QString::fromLatin1(b.chave)), b.prop, b.invertida);
    FonteGrade* fonte = grade.Fonte();
    if (a.SaveGridCols && fonte) {
        for (int j = 1; j <= fonte->ColumnCount(); ++j) {
            // Column keys are numbered by position, 1 up to the current ColumnCount. Keys for
            // columns beyond that count are ignored.
            if (const auto v = le(k.Coluna(QStringLiteral("Larg"), j)))
                grade.SetColumnWidth(j, v->toDouble());
            VistaColuna& c = fonte->EstadoColuna(j);
            if (const auto v = le(k.Coluna(QStringLiteral("SumCol"), j))) c.ShowSumCol = v->toInt() != 0;
            if (const auto v = le(k.Coluna(QStringLiteral("AvgCol"), j))) c.ShowAvgCol = v->toInt() != 0;
            if (const auto v = le(k.Coluna(QStringLiteral("MaxCol"), j))) c.ShowMaxCol = v->toInt() != 0;
            if (const auto v = le(k.Coluna(QStringLiteral("MinCol"), j))) c.ShowMinCol = v->toInt() != 0;
        }
        // Run only when column settings were read, so the new widths and aggregate switches are
        // painted.
        grade.RedrawFrame(false);
    }
    // The main grid reads the stripes key even when its save flag is off. A detail grid reads it
    // only when the flag is on.
    if (a.SaveGridStripes || k.principal) leLogico(k.Grade(QStringLiteral("Stripes")), P::Stripes, false);
}

} // namespace zorv
