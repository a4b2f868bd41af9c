/*
 * Keeps one filter box per grid column and turns what is typed into a query condition. Each column
 * gets a FormataCampos controller, created by CriaCampo or Prepara and bound to its line edit and
 * optional button. PreparaColuna sets the controller up from the column's type, mask and lookup.
 * When a box changes, Mudou restarts a half-second single-shot timer, so typing only applies the
 * filter once it pauses. Enter applies the filter at once. MontaCondicoes joins every non-empty
 * visible column's condition with AND, and a refusal goes to the error box, with the keyboard sent
 * back to the box.
 */
#include "GListVFiltro.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolButton>

#include "ConexaoAplicacao.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "FormataCampos.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GListV.h"
#include "GListVDados.h"
#include "GListVEdicao.h"
#include "GListVLista.h"
#include "GListVListener.h"
#include "GRecordSet.h"
#include "LiteralSQL.h"
#include "MovimentoDaPessoa.h"
#include "Numeros.h"
#include "TeclasVK.h"
#include "VbDate.h"

namespace zorv {

namespace {

constexpr int kVkEnter = 13;

// The typed code of a lookup shown with its other columns: the text before the separator.
QString AntesDoSeparador(const QString& texto) {
    const QString sep = ctx().g_sep_campos.isEmpty() ? QString(3, QChar(0xA0)) : ctx().g_sep_campos;
    const int p = texto.indexOf(sep);
    return p >= 0 ? texto.left(p) : texto;
}

// True only when the mask is non-empty and every character equals c: "999" with '9' is true,
// "99-9" is false, and an empty mask is false.
bool SoCaracteres(const QString& mascara, QChar c) {
    if (mascara.isEmpty()) return false;
    for (QChar m : mascara)
        if (m != c) return false;
    return true;
}

} // namespace

// Single-shot, so each restart in Mudou pushes the run back a full 500 ms: three keys 200 ms apart
// apply the filter once, 500 ms after the last.
GListVFiltro::GListVFiltro(GListV& grade) : g_(grade) {
    timer_.setInterval(500);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &GListVFiltro::DisparaTimer);
}

GListVFiltro::~GListVFiltro() = default;

// A mask with ':' and '/' or '-' compares date and time. A mask with no date separator, including
// an empty one, compares time only. Otherwise it compares the date, so "dd/mm/yyyy" gives
// "yyyy-mm-dd".
QString GListVFiltro::FormatoData(const QString& mascara) {
    const bool data = mascara.contains(u'-') || mascara.contains(u'/');
    if (mascara.contains(u':') && data) return QStringLiteral("yyyy-mm-dd hh:mm:ss");
    if (!data) return QStringLiteral("hh:mm:ss");
    return QStringLiteral("yyyy-mm-dd");
}

QString GListVFiltro::Condicao(const CondicaoFiltro& c) {
    const QString texto = c.Texto;
    // Blank text adds no condition, whatever the stored value.
    if (texto.trimmed().isEmpty()) return {};
    switch (c.Tipo) {
    case TIPO_NUMERICO:
        // A related column matches the typed code before the separator as a prefix: " 12 " becomes
        // pattern "12*".
        if (c.Relacao) return c.Operando + QStringLiteral(" Like ") + PadraoNumerico(AntesDoSeparador(texto).trimmed() + u'*');
        if (c.ComboTable) {
            // A picked value other than 0 is matched exactly. With no value, the number read from
            // the text is matched as a prefix.
            const double v = Vazio(c.Valor) ? 0 : c.Valor.toDouble();
            if (v != 0) return c.Operando + QStringLiteral(" Like ") + LiteralTexto(LiteralNumero(v));
            return c.Operando + QStringLiteral(" Like ") + LiteralTexto(LiteralNumero(ValorNumerico(texto)) + u'*');
        }
        if (texto.contains(u'*')) return c.Operando + QStringLiteral(" Like ") + PadraoNumerico(texto);
        return c.Operando + QStringLiteral(" = ") + LiteralNumero(texto);
    case TIPO_DATA: {
        std::optional<VbDate> d = DataDoVariant(c.Valor);
        // The picked value wins over the text. A text that reads as no date adds no condition
        // rather than failing.
        if (!d) d = CDate(texto);
        if (!d) return {};
        const QString fmt = FormatoData(c.Mascara);
        return QStringLiteral("Format(") + c.Operando + QStringLiteral(", '") + fmt + QStringLiteral("') = ") +
               LiteralDataFormatada(*d, fmt);
    }
    case TIPO_LOGICO: {
        // A valid, non-null value decides. Otherwise the text's Val does, so "0" or an empty text
        // filters for 0.
        const bool verdadeiro = c.Valor.isValid() && !EhNulo(c.Valor) ? c.Valor.toDouble() != 0 : Val(texto) != 0;
        return c.Operando + (verdadeiro ? QStringLiteral(" <> 0") : QStringLiteral(" = 0"));
    }
    case TIPO_IMAGEM:
        return {};
    default:
        if (c.ComboTable && !c.Relacao && !Vazio(c.Valor))
            return c.Operando + QStringLiteral(" Like ") + LiteralTexto(c.Valor.toString() + u'*');
        return c.Operando + QStringLiteral(" Like ") + LiteralTexto(AntesDoSeparador(texto) + u'*');
    }
}

// A related column filters on its first shown field under the name field_table. With
// ComboFieldsShow "Nome; Cidade" and ComboTable "Clientes" that is Nome_Clientes, shortened by the
// recordset's database when there is one.
QString GListVFiltro::NomeOperando(int coluna) const {
    const GListVDados& d = g_.Dados();
    const GColumn* col = d.C(coluna);
    if (!col) return {};
    const ColumnState& st = d.E(coluna);
    if (st.EhRelacao()) {
        QString campo = st.ComboFieldsShow.section(QLatin1Char(';'), 0, 0).trimmed();
        QString nome = campo + QLatin1Char('_') + st.ComboTable;
        if (d.Rs() && d.Rs()->DataBase()) nome = d.Rs()->DataBase()->GetFieldNameShort(nome);
        return ColocaColchetes(nome, true);
    }
    return ColocaColchetes(col->Name());
}

QString GListVFiltro::MontaCondicoes() const {
    const GListVDados& d = g_.Dados();
    QStringList partes;
    // Columns are 1-based. Missing, hidden or field-less columns and empty boxes are skipped, and
    // each condition that comes back empty is dropped before the AND join.
    for (int i = 1; i <= d.NumColunas(); ++i) {
        const GColumn* col = d.C(i);
        FormataCampos* campo = Campo(i);
        if (!col || col->Hidden() || !campo) continue;
        const QString texto = campo->Text();
        if (texto.isEmpty()) continue;
        const ColumnState& st = d.E(i);
        CondicaoFiltro c;
        c.Operando = NomeOperando(i);
        c.Tipo = col->ColumnType();
        c.Relacao = st.EhRelacao();
        // ComboTable is set only for lookups that are not relations, so Condicao never sees both
        // flags true.
        c.ComboTable = !st.ComboTable.isEmpty() && !c.Relacao;
        c.Texto = texto;
        c.Valor = campo->Value();
        c.Mascara = col->Mask();
        const QString condicao = Condicao(c);
        if (!condicao.isEmpty()) partes.append(condicao);
    }
    return partes.join(QStringLiteral(" AND "));
}

bool GListVFiltro::AlgumTexto() const {
    for (int i = 1; i <= int(campos_.size()); ++i)
        if (!Texto(i).isEmpty()) return true;
    return false;
}

// Out of range, or a slot grown but never filled, gives nullptr. Every caller tests for that.
FormataCampos* GListVFiltro::Campo(int coluna) const {
    return coluna >= 1 && coluna <= int(campos_.size()) ? campos_[size_t(coluna - 1)].get() : nullptr;
}

QString GListVFiltro::Texto(int coluna) const {
    FormataCampos* c = Campo(coluna);
    return c ? c->Text() : QString();
}

void GListVFiltro::DefineTexto(int coluna, const QString& texto) {
    if (FormataCampos* c = Campo(coluna)) c->SetText(texto);
}

void GListVFiltro::CriaCampo(int coluna) {
    if (coluna < 1) return;
    // The three vectors grow together, so one index is valid in all of them.
    if (int(campos_.size()) < coluna) {
        campos_.resize(size_t(coluna));
        caixas_.resize(size_t(coluna));
        botoes_.resize(size_t(coluna));
    }
    auto& c = campos_[size_t(coluna - 1)];
    // Any earlier controller of the column is replaced. The box is bound here when Prepara stored
    // it first.
    c = std::make_unique<FormataCampos>();
    connect(c.get(), &FormataCampos::Alterado, this, [this, coluna] { Mudou(coluna); });
    if (caixas_[size_t(coluna - 1)]) c->SetCtPri(caixas_[size_t(coluna - 1)].data());
}

void GListVFiltro::PreparaColuna(int coluna) {
    GListVDados& d = g_.Dados();
    FormataCampos* c = Campo(coluna);
    const GColumn* col = d.C(coluna);
    if (!c || !col) return;
    const ColumnState& st = d.E(coluna);
    const int tipo = col->ColumnType();
    // Filter boxes accept any text, so patterns with '*' and partial codes reach Condicao.
    c->InFilter = true;
    c->AllowAnyText = true;
    c->SetDataType(tipo == TIPO_MEMO ? FormataCampos::Texto : GListVDados::TipoDado(tipo));
    c->SetMask(col->Mask());
    if (tipo != TIPO_MEMO && col->Size() > 0) c->SetMaxLength(int(col->Size()));
    c->StuffChar.clear();
    if (tipo == TIPO_TEXTO) {
        // The stuffing character follows a mask made wholly of '9' ("0") or of '#' (a space).
        // Other masks get none.
        if (SoCaracteres(col->Mask(), u'9')) c->StuffChar = QStringLiteral("0");
        else if (SoCaracteres(col->Mask(), u'#')) c->StuffChar = QStringLiteral(" ");
    }
    if (!st.ComboFieldsList.isEmpty()) {
        GConnection* conexao = ConexaoAplicacao();
        if (conexao && !st.ComboDataBase.isEmpty()) c->SetDataBase(conexao->Item(st.ComboDataBase));
        c->SetBoundColumn(st.ComboFieldCapture);
        c->SetListFields(st.ComboFieldsList);
        c->SetShowFields(st.ComboFieldsShow);
        c->SetFilter(st.ComboFieldsFilter);
        c->SetOrderFields(st.ComboFieldsOrder);
        c->SetSource(st.ComboTable);
    }
    QToolButton* botao = coluna <= int(botoes_.size()) ? botoes_[size_t(coluna - 1)].data() : nullptr;
    // Both button slots are cleared first. Then a lookup gets the list button, or a date whose
    // mask has '/' gets slot 0.
    c->SetCtBot(0, nullptr);
    c->SetCtBot(2, nullptr);
    if (botao) {
        if (!st.ComboFieldsList.isEmpty()) c->SetCtBot(2, botao);
        else if (tipo == TIPO_DATA && col->Mask().contains(u'/')) c->SetCtBot(0, botao);
    }
}

void GListVFiltro::Prepara(int coluna, QLineEdit* caixa, QToolButton* botao) {
    if (coluna < 1) return;
    if (int(campos_.size()) < coluna) {
        campos_.resize(size_t(coluna));
        caixas_.resize(size_t(coluna));
        botoes_.resize(size_t(coluna));
    }
    caixas_[size_t(coluna - 1)] = caixa;
    botoes_[size_t(coluna - 1)] = botao;
    if (!Campo(coluna)) CriaCampo(coluna);
    FormataCampos* c = Campo(coluna);
    // The text is read before the controller is bound to the new box, so it can be put back below.
    const QString texto = c->Text();
    c->SetCtPri(caixa);
    // The grid sees the box's keys before its field controller (Enter applies the filter).
    if (caixa && g_.lista_) caixa->installEventFilter(g_.lista_);
    // A new, empty box gets the text the controller already held. Mudou returns while QuietCount
    // is above zero, so putting the text back between ElevaQuiet and BaixaQuiet is not taken as a
    // change.
    if (caixa && caixa->text().isEmpty() && !texto.isEmpty()) {
        g_.lista_->ElevaQuiet();
        caixa->setText(texto);
        g_.lista_->BaixaQuiet();
    }
    PreparaColuna(coluna);
}

void GListVFiltro::Mudou(int coluna) {
    (void)coluna;
    if (g_.lista_ && g_.lista_->QuietCount() > 0) return;
    timer_.stop();
    // The timer is restarted only with AutoApplyFilter. Either way the filter is marked out of
    // date, and an earlier refusal is forgotten.
    if (g_.Dados().AutoApplyFilter) timer_.start();
    FilterCurrent = false;
    g_.Dados().FiltroRecusado = false;
}

// Starts the timer whether AutoApplyFilter is set or not.
void GListVFiltro::LigaTimer() {
    timer_.start();
}

void GListVFiltro::DisparaTimer() {
    timer_.stop();
    // Runs only while a filter box has the keyboard. The focused widget is taken before applying,
    // so a refusal can hand the keyboard back to it.
    if (FilterFocused || (g_.lista_ && g_.lista_->FiltroComFoco())) {
        QPointer<QWidget> caixa = QApplication::focusWidget();
        try {
            g_.Dados().ApplyFilterAndOrder();
        } catch (const GErro& e) {
            Recusado(e, caixa);
        }
    }
    // Set even after a refusal, so the next Enter in Tecla treats this text as already applied.
    FilterCurrent = true;
}

void GListVFiltro::Recusado(const GErro& erro, QWidget* caixa) {
    g_.e_->MostraFalha(erro, 3801);
    // The refused text stays in its box with the keyboard, to be corrected: it is not run again
    // until the person changes it or asks again.
    if (caixa && caixa->isVisible()) MovimentoDaPessoa::Devolve(caixa);
}

bool GListVFiltro::Tecla(int coluna, int vk, int shift) {
    (void)shift;
    // Only Enter is handled, and it is always consumed, refused or not.
    if (vk != kVkEnter) return false;
    const QPointer<QLineEdit> caixa =
        coluna >= 1 && coluna <= int(caixas_.size()) ? caixas_[size_t(coluna - 1)] : QPointer<QLineEdit>();
    try {
        g_.Dados().ApplyFilterAndOrder();
    } catch (const GErro& e) {
        Recusado(e, caixa);
        return true;
    }
    // An Enter on a filter that is already applied also reports ItemClick to the listener. The
    // first Enter after a change only applies it.
    if (FilterCurrent) {
        if (g_.listener_) g_.listener_->ItemClick(g_, 0, g_.Dados().OriginalValues());
    } else {
        FilterCurrent = true;
    }
    if (caixa) caixa->setCursorPosition(int(caixa->text().size()));
    return true;
}

bool GListVFiltro::Caractere(int coluna, int codigo) {
    (void)coluna;
    // True for Enter, '&', '[' and ']' in any column.
    return codigo == kVkEnter || codigo == '&' || codigo == '[' || codigo == ']';
}

void GListVFiltro::Foco(int coluna, bool ganhou) {
    FilterFocused = ganhou;
    if (ganhou) {
        // The column is prepared again on each entry, so its buttons and type follow the column's
        // current state.
        PreparaColuna(coluna);
        // Only the person's move into the box makes its column the current one: the keyboard
        // passing through it as its window hides leaves the cell where the person left it.
        if (g_.lista_ && MovimentoDaPessoa::Moveu()) g_.lista_->ForcaCol(coluna);
    }
}

void GListVFiltro::Limpa() {
    // The boxes are cleared under the quiet count, so clearing starts no timer. FilterCurrent is
    // left as it is.
    if (g_.lista_) g_.lista_->ElevaQuiet();
    for (auto& c : campos_)
        if (c) c->SetText(QString());
    if (g_.lista_) g_.lista_->BaixaQuiet();
    g_.Dados().FiltroRecusado = false;
}

void GListVFiltro::Finaliza() {
    // The timer is stopped before the controllers go, so DisparaTimer cannot run on a filter being
    // taken apart.
    timer_.stop();
    for (auto& c : campos_)
        if (c) c->Finalize();
    campos_.clear();
    caixas_.clear();
    botoes_.clear();
}

} // namespace zorv
