/*
 * Keeps a form field's controls working as one field, maps its stored value to the text shown and
 * back, and runs the list or drop-down it may offer. The parts are a main control, a caption, a
 * shape, a background frame, a scroll bar and up to three buttons; their layout, visibility,
 * enabled and locked state follow the main control. A mask parsed for the field's data type, or a
 * '|' or ';' list of fields, decides how SetValue formats text and how Value reads it back. List
 * fields create a frmGMCale drop-down on first need and rebuild its columns or items as the list
 * settings change. SetCtPri should come before the lock, layout and list calls, since most of them
 * do nothing without a main control. Finalize, also run by the destructor, closes the windows the
 * field opened and unhooks every control it watched.
 */
#include "FormataCampos.h"

#include <QLabel>

#include <QCoreApplication>
#include <QTableWidget>
#include <algorithm>

#include "ConexaoAplicacao.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "FormContract.h"
#include "GColumn.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GRecordSet.h"
#include "Janelas.h"
#include "LiteralSQL.h"
#include "Numeros.h"
#include "Textos.h"
#include "Twips.h"
#include "VbDate.h"
#include "frmBrowse.h"
#include "frmGMCalc.h"
#include "frmGMCale.h"

namespace zorv {

namespace {

// Null is a variant that holds a nullptr. The branches that mean Empty return a
// default-constructed QVariant instead, so the two stay distinct.
QVariant Nulo() {
    return QVariant::fromValue(nullptr);
}

// A value as text, as the old runtime converted it; Null and what cannot be converted give "".
QString TextoDoValor(const QVariant& v) {
    // Empty and Null return before conversion, so CStr is given only a real value.
    if (EhVazioVariant(v) || EhNulo(v)) return {};
    try {
        return CStr(v);
    } catch (const GErro&) {
        return {};
    }
}

// A date kept as the stored text is read back as a date.
QVariant ComoData(const QVariant& v) {
    // Only string variants are tried as dates. When VbDate::DeTexto rejects the trimmed text, the
    // variant passes through unchanged, and so do numbers and dates.
    if (v.typeId() == QMetaType::QString)
        if (const auto d = VbDate::DeTexto(v.toString().trimmed())) return QVariant::fromValue(*d);
    return v;
}

// Text that is still not a date after ComoData is trimmed and still given to Formata with the
// format derived from the mask.
QString FormataData(const QVariant& v, const QString& mascara) {
    if (SemValor(v)) return {};
    QVariant x = ComoData(v);
    if (x.typeId() == QMetaType::QString) x = x.toString().trimmed();
    return Formata(x, MascaraParaFormato(mascara));
}

// The old runtime's "v <> 0" for a check box: Empty, Null and what is not a number are 0.
bool DiferenteDeZero(const QVariant& v) {
    if (EhVazioVariant(v) || EhNulo(v)) return false;
    // A bool gives its own value. Text goes through ValorNumerico, so "0" is false. Other types
    // must convert to a double: 2.5 is true, 0.0 is false, and a failed conversion is false.
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (v.typeId() == QMetaType::QString) return ValorNumerico(v.toString()) != 0;
    bool ok = false;
    const double x = v.toDouble(&ok);
    return ok && x != 0;
}

} // namespace

FormataCampos::FormataCampos(QObject* parent) : QObject(parent) {}

FormataCampos::~FormataCampos() {
    // Tears the field down before the QObject base goes, so the drop-down and the search window
    // are released and no watched control can still reach this object.
    Finalize();
}

std::unique_ptr<FieldControl> FormataCampos::Adapta(QWidget* w) {
    // Every setter that takes a widget wraps it here through AdaptaControle.
    return AdaptaControle(w);
}

void FormataCampos::SetCtPri(QWidget* controle) {
    SetCtPri(Adapta(controle));
}

void FormataCampos::SetCtPri(std::unique_ptr<FieldControl> controle) {
    // The old control is unhooked before the new one replaces it, so its events no longer reach
    // this field. The cached DataField belonged to that control and is dropped with it.
    if (ctPri_) LigaControle(ctPri_->Widget(), false);
    campoDados_.reset();
    ctPri_ = std::move(controle);
    // Where the keyboard left another box (a grid's editor set up on another cell) is not this one's.
    deixado_ = {};
    if (!ctPri_) return;
    visivel_ = true;
    // The locked flag is taken over only when the control reports one; otherwise the previous flag
    // stays.
    if (const auto l = ctPri_->Locked()) locked_ = *l;
    // A WhatsThisHelpID of -1 marks the field as never editable. A control without that ID counts
    // as 0, which means editable.
    marcadoNaoEditavel_ = ctPri_->WhatsThisHelpID().value_or(0) == -1;
    // After the new control is hooked, the frame is restacked around it and the buttons follow its
    // locked state.
    LigaControle(ctPri_->Widget(), true);
    EmpilhaFundo();
    AcertaBotoes();
}

void FormataCampos::SetCtTit(QWidget* rotulo) {
    // The caption is only wrapped, not hooked: the field does not watch its events.
    ctTit_ = Adapta(rotulo);
}

void FormataCampos::SetCtShp(QWidget* forma) {
    ctShp_ = Adapta(forma);
}

void FormataCampos::SetCtFdo(QWidget* fundo) {
    ctFdo_ = Adapta(fundo);
    // Restacks at once, so a frame attached after the main control still ends up under it.
    EmpilhaFundo();
}

// Creates a QLabel as the frame, under the main control's parent; indice 3 names it "labFdo3".
// Without a main control the label has no parent. The lower() is undone right away by SetCtFdo,
// through EmpilhaFundo.
void FormataCampos::CriaCtFdo(int indice) {
    QWidget* pri = CtPriWidget();
    auto* fundo = new QLabel(pri ? pri->parentWidget() : nullptr);
    fundo->setObjectName(QStringLiteral("labFdo%1").arg(indice));
    fundo->lower();
    SetCtFdo(fundo);
}

void FormataCampos::EmpilhaFundo() {
    // The frame comes to the front of what is drawn on the form, yet stays under the field's
    // control and buttons, as a windowless label under windowed controls.
    QWidget* fundo = ctFdo_ ? ctFdo_->Widget() : nullptr;
    QWidget* pri = CtPriWidget();
    if (!fundo) return;
    fundo->raise();
    // Only siblings are restacked. A control or button under another parent keeps its place.
    if (pri && pri->parentWidget() == fundo->parentWidget()) {
        pri->raise();
        for (const auto& b : ctBot_)
            if (b && b->Widget() && b->Widget()->parentWidget() == fundo->parentWidget())
                b->Widget()->raise();
    }
}

void FormataCampos::SetCtScr(QWidget* rolagem) {
    // The old scroll bar is unhooked before the new one is hooked, so only one scroll bar at a
    // time reports to the field.
    if (ctScr_) LigaControle(ctScr_->Widget(), false);
    ctScr_ = Adapta(rolagem);
    if (ctScr_) LigaControle(ctScr_->Widget(), true);
}

void FormataCampos::SetCtBot(int indice, QWidget* botao) {
    // Only the indices 0 to 2 exist; any other index is ignored.
    if (indice < 0 || indice > 2) return;
    // Unhooks the button that held this slot before, so its clicks stop reaching the field.
    if (ctBot_[size_t(indice)]) LigaControle(ctBot_[size_t(indice)]->Widget(), false);
    ctBot_[size_t(indice)] = Adapta(botao);
    // The field's key opens what its button opens (F4); a click on the button leaves the keys in
    // the field, and Tab passes the button by.
    if (botao) {
        botao->setFocusPolicy(Qt::NoFocus);
        LigaControle(botao, true);
    }
    // A new button starts disabled while the buttons are refused. AcertaBotoes acts only when the
    // refusal changes, so it would not come back to this button.
    if (botoesTravados_ && ctBot_[size_t(indice)]) ctBot_[size_t(indice)]->SetEnabled(false);
    EmpilhaFundo();
}

FieldControl* FormataCampos::CtBot(int indice) const {
    // An index outside 0 to 2 gives nullptr, not an error.
    return indice >= 0 && indice <= 2 ? ctBot_[size_t(indice)].get() : nullptr;
}

void FormataCampos::SetMask(const QString& mascara) {
    mascara_ = mascara;
    ParseMask();
}

void FormataCampos::ParseMask() {
    // A field with list fields has no mask. The mask text is cleared before parsing and the length
    // limit is set to 0, the value used for memos.
    if (!listFields_.isEmpty()) {
        mascara_.clear();
        if (ctPri_ && !EhMemo()) ctPri_->SetMaxLength(0);
    }
    // Parse reads dataType_, so the data type has to be set before the mask.
    mask_.Parse(mascara_, dataType_);
    // A non-empty mask without '@' limits typing to the length of EffectiveMask: an effective mask
    // of 5 characters gives MaxLength 5. Memos get 0, and a check box's limit is left alone.
    if (!mascara_.contains(QLatin1Char('@')) && !mascara_.isEmpty() && ctPri_) {
        if (EhMemo())
            ctPri_->SetMaxLength(0);
        else if (ctPri_->Kind() != FieldControl::Tipo::Check)
            ctPri_->SetMaxLength(int(mask_.EffectiveMask.size()));
    }
}

void FormataCampos::DefineColuna(const GColumn& coluna) {
    // Maps the column type to the field's data type; any type not listed becomes text.
    switch (coluna.ColumnType()) {
    case TIPO_NUMERICO:
        dataType_ = Numero;
        break;
    case TIPO_DATA:
        dataType_ = Data;
        break;
    case TIPO_MEMO:
        dataType_ = Memo;
        break;
    case TIPO_LOGICO:
        dataType_ = Check;
        break;
    case TIPO_IMAGEM:
        dataType_ = Bruto;
        break;
    default:
        dataType_ = Texto;
        break;
    }
    SetMask(coluna.Mask());
    // A text column with a size and either no mask or an '@' mask takes the size as its limit:
    // Size 40 gives MaxLength 40. A fixed mask already set the limit in ParseMask.
    if (dataType_ == Texto && coluna.Size() > 0 &&
        (coluna.Mask().isEmpty() || coluna.Mask().contains(QLatin1Char('@'))))
        SetMaxLength(int(coluna.Size()));
}

bool FormataCampos::Locked() const {
    // A field without a main control is always locked. The never-editable mark wins over the flag
    // set by SetLocked.
    if (!ctPri_) return true;
    if (marcadoNaoEditavel_) return true;
    return locked_;
}

void FormataCampos::SetLocked(bool v) {
    locked_ = v;
    AcertaTravamento();
}

void FormataCampos::AcertaTravamento() {
    // The form's editable mark refuses typing as the flag does: the control shows either.
    if (ctPri_) ctPri_->SetLocked(Locked());
    // A box the user can never change is no Tab stop; a click still reaches it, to copy its text.
    if (QWidget* pri = CtPriWidget()) ParadaTab(pri, Editable);
    // The buttons are checked again after every lock change, so they follow the control.
    AcertaBotoes();
}

void FormataCampos::AcertaBotoes() {
    // Typing is refused when either the field or the control itself reports locked.
    const bool recusa = ctPri_ && (Locked() || ctPri_->Locked().value_or(false));
    // Nothing changes unless the refusal changed. This is why SetCtBot sets a newly attached
    // button itself.
    if (recusa == botoesTravados_) return;
    botoesTravados_ = recusa;
    // Back with the typing, unless the control itself was disabled (a disabled frame around it
    // disables them anyway).
    const QWidget* pri = CtPriWidget();
    // Qt sets WA_ForceDisabled only on a widget disabled explicitly. The buttons stay off for such
    // a control even when typing is allowed.
    const bool desligado = pri && pri->testAttribute(Qt::WA_ForceDisabled);
    for (const auto& b : ctBot_)
        if (b) b->SetEnabled(!recusa && !desligado);
}

bool FormataCampos::SomenteLeitura() const {
    return Locked();
}

void FormataCampos::SetColorNoFocus(quint32 cor) {
    // The no-focus colour is stored and also painted on the shape at once.
    corSemFoco_ = cor;
    if (ctShp_) ctShp_->SetFillColor(cor);
}

void FormataCampos::SetFillStyleOnFocus(int estilo) {
    estiloComFoco_ = estilo;
    if (ctShp_) ctShp_->SetFillStyle(estilo);
}

// Paints the shape without touching the stored colour and style, so those can be put back later.
void FormataCampos::AplicaForma(quint32 cor, int estilo) {
    if (!ctShp_) return;
    ctShp_->SetFillColor(cor);
    ctShp_->SetFillStyle(estilo);
}

void FormataCampos::SetAlignment(int v) {
    alinhamento_ = v;
    if (ctPri_) ctPri_->SetAlignment(v);
}

void FormataCampos::SetVisible(bool v) {
    // Covers the main control, scroll bar, caption, shape and all three buttons; the frame is
    // handled on its own line below.
    visivel_ = v;
    for (FieldControl* c : {ctPri_.get(), ctScr_.get(), ctTit_.get(), ctShp_.get(), ctBot_[0].get(),
                            ctBot_[1].get(), ctBot_[2].get()})
        if (c) c->SetVisible(v);
    // An option group shares its value label: one option does not hide it.
    if (ctFdo_ && dataType_ != Opcao) ctFdo_->SetVisible(v);
}

bool FormataCampos::Enabled() const {
    // No control, or a control that does not report its state, counts as disabled.
    return ctPri_ ? ctPri_->Enabled().value_or(false) : false;
}

void FormataCampos::SetEnabled(bool v) {
    // The shape is left as it is. The buttons are enabled only while typing is not refused.
    for (FieldControl* c : {ctPri_.get(), ctScr_.get(), ctFdo_.get(), ctTit_.get()})
        if (c) c->SetEnabled(v);
    for (const auto& b : ctBot_)
        if (b) b->SetEnabled(v && !botoesTravados_);
}

void FormataCampos::SetSource(const QString& v) {
    // A new source rebuilds the bound list at once; RefreshBoundList does nothing unless the field
    // is a look-up.
    source_ = v;
    RefreshBoundList();
}

GDataBase* FormataCampos::BancoDados() const {
    // A field without a database of its own uses the application's database.
    if (banco_) return banco_;
    return BancoAplicacao();
}

void FormataCampos::SetDataBase(GDataBase* banco) {
    banco_ = banco;
    RefreshBoundList();
}

FonteListaValores* FormataCampos::DataBase() const {
    GDataBase* b = BancoDados();
    if (!b) return nullptr;
    // The list source is cached and rebuilt only when the database behind it changed. After
    // SetDataBase to another database, the next call creates a new FonteListaBanco.
    if (!fonte_ || fonte_->Banco() != b) fonte_ = std::make_unique<FonteListaBanco>(b);
    return fonte_.get();
}

void FormataCampos::SetListFields(const QString& v) {
    // Setting the same value again returns early. This also stops the calls between SetListFields
    // and SetShowFields from looping.
    if (v == listFields_) return;
    listFields_ = v;
    // A list field shows its rows, not a mask: the mask in force is dropped.
    if (!listFields_.isEmpty() && !mascara_.isEmpty()) ParseMask();
    // Lifts the length limit even when no mask was in force, memos excepted.
    if (!listFields_.isEmpty() && ctPri_ && !EhMemo()) ctPri_->SetMaxLength(0);
    BuildListColumns();
    // A bound field with no shown fields shows its list fields. SetShowFields("a;b") with no list
    // fields calls SetListFields("a;b"), which finds showFields_ already set, so it does not call
    // back.
    if (showFields_.isEmpty() && !boundColumn_.isEmpty()) SetShowFields(listFields_);
    RefreshBoundList();
}

void FormataCampos::SetShowFields(const QString& v) {
    if (v == showFields_) return;
    showFields_ = v;
    // A mask in force is parsed again; ParseMask clears it when list fields are set.
    if (!mascara_.isEmpty()) ParseMask();
    BuildListColumns();
    if (listFields_.isEmpty()) SetListFields(showFields_);
}

void FormataCampos::SetBoundColumn(const QString& v) {
    // With no shown fields, the list fields are shown. When both are empty, SetShowFields("")
    // returns at its equality check.
    boundColumn_ = v;
    if (showFields_.isEmpty()) SetShowFields(listFields_);
}

void FormataCampos::SetOrderFields(const QString& v) {
    if (v == orderFields_) return;
    // The drop-down is loaded before the order is handed to it, so a first call still reaches it.
    orderFields_ = v;
    CarregaGMCale();
    if (dropDown_) dropDown_->SetOrder(v);
}

QString FormataCampos::Condicao(const QString& coluna, const QString& operador, const QVariant& valor,
                                qint32 tipoColuna) {
    // Builds the column as ColocaColchetes renders it, the operator, and LiteralSQL of the value
    // for that column type, separated by single spaces.
    return ColocaColchetes(coluna) + QLatin1Char(' ') + operador + QLatin1Char(' ') +
           LiteralSQL(valor, tipoColuna);
}

void FormataCampos::SetPesqFieldCapture(const QString& v) {
    // Keeps the text between the first and second dot after the brackets are removed.
    // "[Tab].[Col]" becomes "Col", "a.b.c" becomes "b", and a name without a dot gives "".
    QString s = v;
    s.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    pesqCaptura_ = s.section(QLatin1Char('.'), 1, 1);
}

QString FormataCampos::TextoControle() const {
    // Without a main control the text is held in vgText_, both for reading and for writing.
    if (!ctPri_) return vgText_;
    // An option button shows its text as a caption, not as edit text.
    if (dataType_ == Opcao || ctPri_->Kind() == FieldControl::Tipo::Opcao)
        return ctPri_->Caption().value_or(QString());
    return ctPri_->Text().value_or(QString());
}

void FormataCampos::EscreveControle(const QString& texto) {
    if (!ctPri_) {
        vgText_ = texto;
        return;
    }
    if (dataType_ == Opcao || ctPri_->Kind() == FieldControl::Tipo::Opcao)
        ctPri_->SetCaption(texto);
    else
        ctPri_->SetText(texto);
}

QString FormataCampos::Text() const {
    return TextoControle();
}

void FormataCampos::SetText(const QString& texto) {
    QString t = texto;
    // Only non-empty text goes through the mask, so clearing a field is never padded or given
    // literals.
    if (!t.isEmpty()) t = FormatText(t);
    // Empty text clears the current value too, so Value gives its default. An option group keeps
    // its value.
    if (dataType_ != Opcao && t.isEmpty()) vgValueAtual = QVariant();
    // Writing the same text again would only lay it out anew and move the user's cursor.
    if (carregando_ && TextoControle() == t) return;
    EscreveControle(t);
}

QString FormataCampos::FormatText(const QString& texto) const {
    // Uses the field's own mask and StuffChar, and skips date and number formatting while list
    // fields are set.
    return FormatTextCom(mask_, texto, StuffChar, listFields_.isEmpty());
}

QString FormataCampos::FormatTextCom(const MascaraCampo& m, const QString& texto, const QString& stuff,
                                     bool semLista) const {
    // Memos and empty text come back as they were given.
    if (m.DataType == Memo || texto.isEmpty()) return texto;
    QString t = m.StripLiterals(texto, 1);
    // A fixed text mask pads on the left with the first stuff character and keeps the rightmost
    // free positions. With 5 free positions and stuff "0", "42" becomes "00042" and "1234567"
    // becomes "34567".
    if (m.DataType == Texto && !m.EffectiveMask.isEmpty() && !stuff.isEmpty() && !t.isEmpty()) {
        const int n = m.PosicoesLivres();
        t = t.trimmed();
        if (t.size() < n) t = QString(n - t.size(), stuff.at(0)) + t;
        t = t.right(n);
    }
    // Literals are inserted only after padding, so they land in their mask positions.
    t = m.InsertLiterals(t, 0);
    if (m.DataType == Data && semLista) return Formata(t, MascaraParaFormato(m.Mascara));
    if (m.Numerico() && semLista) return m.FormataNumero(t);
    return t;
}

QString FormataCampos::FormatField(const QVariant& valor, const QString& mascara, int tipo,
                                   const QString& listFields) const {
    // Dates are formatted whatever the list fields are.
    if (tipo == Data) return FormataData(valor, mascara);
    // For a numeric list or an option group, the value is an index into the '|' items. With
    // "Não|Sim", 1 gives "Sim", 1.6 rounds to 2 and gives "", and a negative or non-numeric value
    // also gives "".
    if ((tipo == Numero && !listFields.isEmpty()) || tipo == Opcao) {
        if (SemValor(valor)) return {};
        const QStringList itens = listFields.split(QLatin1Char('|'));
        bool ok = false;
        const int i = int(std::lround(valor.toDouble(&ok)));
        return ok && i >= 0 && i < itens.size() ? itens.at(i) : QString();
    }
    // A list field has no mask: its value is shown as it is.
    if (mascara.isEmpty() || !listFields.isEmpty()) return TextoDoValor(valor);
    MascaraCampo m;
    m.Parse(mascara, tipo);
    QString stuff = StuffChar;
    // A text mask made only of '9' pads with '0' whatever StuffChar is. Mask "999" and value 7
    // give "007".
    if (tipo == Texto && !mascara.isEmpty() && mascara.count(QLatin1Char('9')) == mascara.size())
        stuff = QStringLiteral("0");
    return FormatTextCom(m, TextoDoValor(valor), stuff, true);
}

QVariant FormataCampos::FieldValue(const QString& texto, int tipo, const QString& mascara,
                                   const QString& listFields) const {
    // Reads a value back from text, the reverse of FormatField.
    switch (tipo) {
    case Texto:
    case Memo:
        return texto;
    case Numero:
    case NumeroRolagem:
    case Opcao:
        if (listFields.isEmpty()) return ValorOuNulo(texto);
        // The value is the text's position in the '|' list: "Sim" in "Não|Sim" gives 1, and text
        // not in the list gives -1.
        return int(listFields.split(QLatin1Char('|')).indexOf(texto));
    case Data: {
        // Empty text, and text that does not read as a date after the mask format is applied, give
        // Null.
        if (texto.isEmpty()) return Nulo();
        const auto d = CDate(Formata(texto, MascaraParaFormato(mascara)));
        return d ? QVariant::fromValue(*d) : Nulo();
    }
    case Check:
        // A check box counts any non-blank text as true.
        return !texto.trimmed().isEmpty();
    default:
        return {};
    }
}

QVariant FormataCampos::Value() const {
    // A look-up whose text cannot be typed freely reports the value chosen, not its text. Without
    // one it gives a default for the type: "", 0, Null or false.
    if (ComLstExt() && !TextoLivre) {
        if (!SemValor(vgValueAtual)) return vgValueAtual;
        switch (dataType_) {
        case Texto:
        case Memo:
            return QString();
        case Numero:
        case NumeroRolagem:
        case Opcao:
            return 0;
        case Data:
            return Nulo();
        case Check:
            return false;
        default:
            return {};
        }
    }
    switch (dataType_) {
    case Texto:
    case Memo:
        return Text();
    case Numero:
        // A numeric field with a list reports the chosen row, or -1 when no row is chosen.
        if (!listFields_.isEmpty()) return ListIndex();
        [[fallthrough]];
    case NumeroRolagem:
        return ValorOuNulo(Text());
    case Data: {
        const QString t = Text();
        if (t.isEmpty()) return Nulo();
        // The text must convert both as typed and in the mask's format. The date returned is the
        // formatted one.
        const auto d = CDate(t);
        const auto f = CDate(Formata(t, MascaraParaFormato(mascara_)));
        return d && f ? QVariant::fromValue(*f) : Nulo();
    }
    case Check:
    case Opcao:
        // Check boxes and options report the control's own value; without a control the result is
        // Empty.
        return ctPri_ ? ctPri_->Value().value_or(QVariant()) : QVariant();
    default:
        return {};
    }
}

QVariant FormataCampos::ValorDaTela() const {
    QVariant v = Value();
    // Anything that is not a date field, a look-up, or a value that is already a date passes
    // through unchanged.
    if (dataType_ != Data || ComLstExt() || EhData(v)) return v;
    const QString t = Text();
    // A partly typed date such as "12/" has a digit and is returned as text, so the person sees
    // what failed. A blank "__/__/____" returns the Null from Value.
    if (std::none_of(t.begin(), t.end(), [](QChar c) { return c.isLetterOrNumber(); })) return v;
    return t;
}

void FormataCampos::SetValue(const QVariant& v) {
    // The loading flags are saved here and restored at the end, including after a caught GErro, so
    // nested SetValue calls leave the caller's state as it was.
    const bool priAntes = priVez_;
    const bool original = setOriginal_;
    const bool carregandoAntes = carregando_;
    // A pending original value loads as a first load: carregando_ makes SetText skip rewriting
    // text that is already equal.
    if (original) priVez_ = true;
    carregando_ = original;
    try {
        if (ComLstExt() && !TextoLivre) {
            vgValueAtual = v;
            QString texto;
            GRecordSet* tb = nullptr;
            // A bound look-up loading its original value reads the shown columns from the form's
            // record set instead of searching its list.
            if (!relation_.isEmpty() && original)
                if (const FormContract* f = FormDoWidget(CtPriWidget())) tb = f->vgTb();
            if (tb) {
                // While a record loads, the shown columns come with it from the form's query.
                QStringList partes;
                GDataBase* b = BancoDados();
                for (const QString& l : listFields_.split(QLatin1Char(';'))) {
                    if (l.trimmed().isEmpty()) continue;
                    // Each ';' name gets "_" and the source appended and is shortened by the
                    // database: "Nome" with source "Clientes" is read as "Nome_Clientes". The
                    // parts are joined with three spaces.
                    QString nome = l.trimmed() + QLatin1Char('_') + source_;
                    if (b) nome = b->GetFieldNameShort(nome);
                    partes << TextoDoValor(tb->FieldValue(nome));
                }
                texto = partes.join(QStringLiteral("   "));
            } else {
                PreparaDropDown();
                if (dropDown_) texto = dropDown_->SelecionaItem(vgValueAtual, original);
            }
            SetText(texto);
            // A value missing from the list keeps its value: only its text stays empty.
            vgValueAtual = v;
        } else if (dataType_ == NumeroRolagem && ctScr_) {
            const double x = v.typeId() == QMetaType::QString ? Val(v.toString()) : v.toDouble();
            ctScr_->SetValue(int(std::lround(x)));
            // The text shows what the scroll bar holds after being set, which may differ from the
            // number asked for.
            SetText(QString::number(ctScr_->Value().value_or(0).toInt()));
        } else if (dataType_ == Data) {
            SetText(FormataData(v, mascara_));
        } else if (dataType_ == Check) {
            // The check box is written only when its current value differs from the new one.
            const int novo = DiferenteDeZero(v) ? 1 : 0;
            if (ctPri_ && ctPri_->Value().value_or(QVariant()).toInt() != novo) ctPri_->SetValue(novo);
        } else if (dataType_ == Opcao) {
            if (ctPri_) ctPri_->SetValue(true);
            // An editable option writes BookMark's text into the frame, which the option group
            // shares.
            if (!SomenteLeitura() && ctFdo_) ctFdo_->SetCaption(TextoDoValor(BookMark));
        } else if (DigitaNaLista() && (dataType_ == Numero || VariantNumerico(v))) {
            bool ok = false;
            const int n = int(std::lround(v.toDouble(&ok)));
            // A value that is not a number throws error 13. The handler below catches it, so the
            // field shows empty text.
            if (!ok) throw GErro(13, QStringLiteral("FormataCampos.Value"), QStringLiteral("Type mismatch"));
            PreparaDropDown();
            // A row past the end of the list changes nothing. A negative row clears the selection
            // and the text.
            if (dropDown_ && n < dropDown_->ListCount()) {
                dropDown_->SelecionaLinha(n);
                SetText(n < 0 ? QString()
                              : dropDown_->List(n).replace(QLatin1Char('\t'), ctx().g_sep_campos));
            }
        } else {
            SetText(TextoDoValor(v));
        }
        if (original) {
            // The original is stored only when the call did not throw; the flag is cleared on both
            // paths.
            originalValue_ = v;
            setOriginal_ = false;
        }
    } catch (const GErro&) {
        // A value that does not convert shows as nothing.
        SetText(QString());
        if (original) setOriginal_ = false;
    }
    carregando_ = carregandoAntes;
    priVez_ = priAntes;
}

QString FormataCampos::SelText() const {
    return ctPri_ ? ctPri_->SelText().value_or(QString()) : QString();
}

void FormataCampos::SetSelText(const QString& texto) {
    if (ctPri_) ctPri_->SetSelText(texto);
}

int FormataCampos::SelStart() const {
    return ctPri_ ? ctPri_->SelStart().value_or(0) : 0;
}

void FormataCampos::SetSelStart(int v) {
    if (ctPri_) ctPri_->SetSelStart(v);
}

int FormataCampos::SelLength() const {
    return ctPri_ ? ctPri_->SelLength().value_or(0) : 0;
}

void FormataCampos::SetSelLength(int v) {
    if (ctPri_) ctPri_->SetSelLength(v);
}

void FormataCampos::SetSel(int inicio, int tamanho) {
    // Text selected from outside a look-up's search (the field entered, a refused grid cell
    // handed back) is the person's to type over: the next key starts a new search.
    searchBuffer_.clear();
    SetSelStart(inicio);
    SetSelLength(tamanho);
}

int FormataCampos::MaxLength() const {
    return ctPri_ ? ctPri_->MaxLength().value_or(0) : 0;
}

void FormataCampos::SetMaxLength(int v) {
    // A check box has no length limit, and a memo is always set to 0.
    if (!ctPri_ || ctPri_->Kind() == FieldControl::Tipo::Check) return;
    ctPri_->SetMaxLength(EhMemo() ? 0 : v);
}

QString FormataCampos::PasswordChar() const {
    return ctPri_ ? ctPri_->PasswordChar().value_or(QString()) : QString();
}

void FormataCampos::SetPasswordChar(const QString& c) {
    if (ctPri_) ctPri_->SetPasswordChar(c);
}

quint32 FormataCampos::ForeColor() const {
    return ctPri_ ? ctPri_->ForeColor().value_or(0) : 0;
}

void FormataCampos::SetForeColor(quint32 cor) {
    if (ctPri_) ctPri_->SetForeColor(cor);
}

quint32 FormataCampos::BackColor() const {
    return ctPri_ ? ctPri_->BackColor().value_or(0) : 0;
}

void FormataCampos::SetBackColor(quint32 cor) {
    if (ctPri_) ctPri_->SetBackColor(cor);
}

QFont FormataCampos::Font() const {
    return ctPri_ ? ctPri_->Font().value_or(QFont()) : QFont();
}

void FormataCampos::SetFont(const QFont& fonte) {
    if (ctPri_) ctPri_->SetFont(fonte);
}

QWidget* FormataCampos::hWnd() const {
    return ctPri_ ? ctPri_->hWnd() : nullptr;
}

int FormataCampos::Index() const {
    return ctPri_ ? ctPri_->Index().value_or(0) : 0;
}

QString FormataCampos::Name() const {
    return ctPri_ ? ctPri_->Name().value_or(QString()) : QString();
}

QString FormataCampos::DataField() const {
    QWidget* pri = CtPriWidget();
    if (campoDados_ && pri) return *campoDados_;
    QString d = ctPri_ ? ctPri_->DataField().value_or(QString()) : QString();
    // Kept only where a change reaches the watcher: a property of the control's own (not of its
    // class) on a control the controller watches.
    const auto vigiado = [&] {
        if (ctScr_ && ctScr_->Widget() == pri) return false;
        for (const auto& b : ctBot_)
            if (b && b->Widget() == pri) return false;
        return pri->metaObject()->indexOfProperty("DataField") < 0;
    };
    if (!d.isEmpty() && pri && vigiado()) campoDados_ = d;
    if (d.isEmpty() && ctFdo_) d = ctFdo_->DataField().value_or(QString());
    return d;
}

QString FormataCampos::Caption() const {
    return ctTit_ ? ctTit_->Caption().value_or(QString()) : QString();
}

void FormataCampos::SetCaption(const QString& texto) {
    if (ctTit_) ctTit_->SetCaption(texto);
}

quint32 FormataCampos::CaptionColor() const {
    return ctTit_ ? ctTit_->ForeColor().value_or(0) : 0;
}

void FormataCampos::SetCaptionColor(quint32 cor) {
    if (ctTit_) ctTit_->SetForeColor(cor);
}

QFont FormataCampos::CaptionFont() const {
    if (ctTit_)
        if (const auto f = ctTit_->Font()) return *f;
    return Font();
}

void FormataCampos::SetCaptionFont(const QFont& fonte) {
    if (ctTit_) ctTit_->SetFont(fonte);
}

int FormataCampos::Min() const {
    return ctScr_ ? ctScr_->Min().value_or(0) : 0;
}
void FormataCampos::SetMin(int v) {
    if (ctScr_) ctScr_->SetMin(v);
}
int FormataCampos::Max() const {
    return ctScr_ ? ctScr_->Max().value_or(32767) : 32767;
}
void FormataCampos::SetMax(int v) {
    if (ctScr_) ctScr_->SetMax(v);
}
int FormataCampos::SmallChange() const {
    return ctScr_ ? ctScr_->SmallChange().value_or(0) : 0;
}
void FormataCampos::SetSmallChange(int v) {
    if (ctScr_) ctScr_->SetSmallChange(v);
}
int FormataCampos::LargeChange() const {
    return ctScr_ ? ctScr_->LargeChange().value_or(0) : 0;
}
void FormataCampos::SetLargeChange(int v) {
    if (ctScr_) ctScr_->SetLargeChange(v);
}

void FormataCampos::SetFocus() {
    if (!ctPri_) return;
    // Already there, or there for when its window is active again (a message just closed, and the
    // desktop gives the window back after this): the field stands as after an entry, its text
    // selected for what is typed next.
    if (QWidget* w = CtPriWidget(); w && (w->hasFocus() || (hasFocus_ && w->window()->focusWidget() == w))) {
        if (SelecionaAoEntrar()) SetSel(0, int(Text().size()));
        return;
    }
    // A window not active yet takes the focus when it is activated again: the mark waits for it.
    devolvido_ = true;
    ctPri_->SetFocus();
}

void FormataCampos::ZOrder(int posicao) {
    if (ctPri_) ctPri_->ZOrder(posicao);
}

double FormataCampos::Borda() const {
    // The border is 2 pixels when the frame has a border style and 1 otherwise, in twips. At 15
    // twips per pixel that is 30 or 15.
    return double(ctFdo_ && ctFdo_->BorderStyle().value_or(0) != 0 ? 2 : 1) * TwipsPorPixelX();
}

double FormataCampos::Left() const {
    // When there is a frame, the position and width are the frame's; the height below is always
    // the main control's.
    if (ctFdo_) return ctFdo_->Left().value_or(0);
    return ctPri_ ? ctPri_->Left().value_or(0) : 0;
}

double FormataCampos::Top() const {
    if (ctFdo_) return ctFdo_->Top().value_or(0);
    return ctPri_ ? ctPri_->Top().value_or(0) : 0;
}

double FormataCampos::Width() const {
    if (ctFdo_) return ctFdo_->Width().value_or(0);
    return ctPri_ ? ctPri_->Width().value_or(0) : 0;
}

double FormataCampos::Height() const {
    return ctPri_ ? ctPri_->Height().value_or(0) : 0;
}

// With a frame, the control sits one border in, and the buttons are packed leftward from the
// frame's inner right edge, button 0 rightmost. A frame at 0 with width 3000, border 15, and two
// 255-wide buttons puts button 0 at 2730 and button 1 at 2475.
void FormataCampos::PosicionaHorizontal() {
    if (ctFdo_) {
        const double d = Borda();
        const double x = ctFdo_->Left().value_or(0);
        if (ctPri_) ctPri_->SetLeft(x + d);
        double fim = x + ctFdo_->Width().value_or(0) - d;
        for (const auto& b : ctBot_) {
            if (!b) continue;
            fim -= b->Width().value_or(0);
            b->SetLeft(fim);
        }
    } else if (ctPri_) {
        // Without a frame, the buttons follow the control's right edge, from index 2 down to 0, so
        // button 0 again ends up rightmost.
        double x = ctPri_->Left().value_or(0) + ctPri_->Width().value_or(0);
        for (int i = 2; i >= 0; --i) {
            const auto& b = ctBot_[size_t(i)];
            if (!b) continue;
            b->SetLeft(x);
            x += b->Width().value_or(0);
        }
    }
}

void FormataCampos::SetLeft(double x) {
    if (ctFdo_)
        ctFdo_->SetLeft(x);
    else if (ctPri_)
        ctPri_->SetLeft(x);
    else
        return;
    PosicionaHorizontal();
}

void FormataCampos::SetTop(double y) {
    if (!ctFdo_ && !ctPri_) return;
    // The control and the buttons sit one border below the frame's top.
    const double d = ctFdo_ ? Borda() : 0;
    if (ctFdo_) ctFdo_->SetTop(y);
    if (ctPri_) ctPri_->SetTop(y + d);
    for (const auto& b : ctBot_)
        if (b) b->SetTop(y + d);
}

void FormataCampos::SetHeight(double h) {
    const double d = ctFdo_ ? Borda() : 0;
    if (ctFdo_) ctFdo_->SetHeight(h);
    // The control gets the height less two borders. The buttons take the height the control really
    // accepted.
    if (ctPri_) ctPri_->SetHeight(h - 2 * d);
    const double altura = ctPri_ ? ctPri_->Height().value_or(h) : h - 2 * d;
    for (const auto& b : ctBot_)
        if (b) b->SetHeight(altura);
    PosicionaHorizontal();
}

// Adds up the button widths and finds the widest, to size the control so the buttons fit beside
// it.
void FormataCampos::SetWidth(double w) {
    if (!ctFdo_ && !ctPri_) return;
    double botoes = 0, maior = 0;
    int n = 0;
    for (const auto& b : ctBot_) {
        if (!b) continue;
        const double bw = b->Width().value_or(0);
        botoes += bw;
        maior = std::max(maior, bw);
        ++n;
    }
    if (ctFdo_) {
        const double d = Borda();
        // A button wider than the room left widens the frame first.
        if (maior > 0 && w - 2 * d - botoes < maior) w = 2 * maior + 2 * d;
        ctFdo_->SetWidth(w);
        if (ctPri_) ctPri_->SetWidth(std::max(0.0, w - 2 * d - botoes));
    } else {
        // Without a frame each button counts as 255 twips. A width of 1000 with two buttons gives
        // the control 490; anything under 255 becomes 510.
        double resto = w - 255.0 * n;
        if (resto < 255) resto = 510;
        ctPri_->SetWidth(resto);
    }
    PosicionaHorizontal();
}

// Width and height are set last; each runs the horizontal positioning again with the final frame.
void FormataCampos::Move(double left, double top, double width, double height) {
    SetLeft(left);
    SetTop(top);
    SetWidth(width);
    SetHeight(height);
}

std::unique_ptr<GRecordSet> FormataCampos::OpenRecordSet(const QString& sql) const {
    auto rs = std::make_unique<GRecordSet>();
    QString s = sql;
    // Opens on the field's own database, or on the application's when it has none.
    rs->OpenRecordSet(s, BancoDados());
    return rs;
}

void FormataCampos::Finalize() {
    if (dropDown_) {
        // The drop-down is cut off from the field before it is finalized, then hidden and deleted
        // through the event loop. The pointer is cleared so no later call reaches it.
        dropDown_->SetCtTransfer(nullptr);
        dropDown_->Finalize();
        dropDown_->hide();
        dropDown_->deleteLater();
        dropDown_ = nullptr;
    }
    // The search window serves this field alone: it does not outlive it.
    if (pesquisa_) {
        pesquisa_->CtTransfer = nullptr;
        pesquisa_->Fecha();
        pesquisa_ = nullptr;
    }
    // The calculator serves every field: it goes only from the one it serves.
    frmGMCalc::Libera(this);
    // Every watched control is unhooked before its wrapper is released.
    if (ctPri_) LigaControle(ctPri_->Widget(), false);
    if (ctScr_) LigaControle(ctScr_->Widget(), false);
    for (auto& b : ctBot_)
        if (b) LigaControle(b->Widget(), false);
    ctPri_.reset();
    ctTit_.reset();
    ctShp_.reset();
    ctFdo_.reset();
    ctScr_.reset();
    for (auto& b : ctBot_)
        b.reset();
}

void FormataCampos::CarregaGMCale(bool vgForca) {
    if (!dropDown_) {
        // The drop-down is created on first use, owned by the main control's window, or by no
        // window when there is none.
        QWidget* dono = CtPriWidget() ? CtPriWidget()->window() : nullptr;
        dropDown_ = new frmGMCale(dono);
    }
    // The drop-down is tied to this field on every call, not only when it is created.
    dropDown_->SetCtTransfer(this);
    if (vgForca) {
        // When forced, the grid and the form are shown, pending events are processed, and both are
        // hidden again. The drop-down goes through one display without staying on screen.
        dropDown_->grdListaG->setVisible(true);
        dropDown_->show();
        ProcessaEventos();
        dropDown_->grdListaG->setVisible(false);
        dropDown_->hide();
    }
}

frmBrowse* FormataCampos::vgfrmPesquisa() const {
    return pesquisa_;
}

frmGMCale* FormataCampos::vgfrmGMCale() const {
    return dropDown_;
}

void FormataCampos::PreparaDropDown() {
    // Columns are rebuilt only while the drop-down is in neither list mode, so a prepared list
    // keeps its rows.
    CarregaGMCale();
    if (dropDown_->OqMostrar != frmGMCale::kListaSimples && dropDown_->OqMostrar != frmGMCale::kListaCodigo)
        BuildListColumns();
}

namespace {

// Trims each ';' name, strips one pair of surrounding brackets, and drops empty names: " [A] ; B
// ;;" gives "A" and "B".
QStringList Nomes(const QString& lista) {
    QStringList r;
    for (QString n : lista.split(QLatin1Char(';'))) {
        n = n.trimmed();
        if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']'))) n = n.mid(1, n.size() - 2);
        if (!n.isEmpty()) r << n;
    }
    return r;
}

bool Contem(const QStringList& nomes, const QString& nome) {
    return nomes.contains(nome, Qt::CaseInsensitive);
}

} // namespace

void FormataCampos::BuildListColumns() {
    // A look-up adds its list fields first, then shown fields not already listed, then the first
    // bound column if it is in neither. Matching ignores case.
    if (ComLstExt()) {
        CarregaGMCale();
        dropDown_->IniciaCale(frmGMCale::kListaCodigo);
        dropDown_->ClearFields();
        const QStringList lista = Nomes(listFields_), mostra = Nomes(showFields_);
        for (const QString& n : lista)
            dropDown_->AddField(n, false);
        for (const QString& n : mostra)
            if (!Contem(lista, n)) dropDown_->AddField(n, true);
        const QString chave = Nomes(boundColumn_).value(0);
        if (!chave.isEmpty() && !Contem(lista, chave) && !Contem(mostra, chave))
            dropDown_->AddField(chave, true);
    } else if (!listFields_.isEmpty()) {
        // A plain list takes its items from '|'. "{*}" adds no item: it lets any text be typed.
        CarregaGMCale();
        dropDown_->IniciaCale(frmGMCale::kListaSimples);
        dropDown_->ClearFields();
        dropDown_->LimpaItens();
        // The current text, with field separators turned back into tabs, selects the matching row;
        // with no match no row is chosen.
        QString atual = Text();
        atual.replace(ctx().g_sep_campos, QStringLiteral("\t"));
        int selecionada = -1;
        for (const QString& item : listFields_.split(QLatin1Char('|'))) {
            const QString t = item.trimmed();
            if (t == QLatin1String("{*}")) {
                AllowAnyText = true;
                continue;
            }
            dropDown_->AdicionaItem(t);
            if (t == atual && !atual.isEmpty()) selecionada = dropDown_->ListCount() - 1;
        }
        dropDown_->SelecionaLinha(selecionada);
    }
}

void FormataCampos::RefreshBoundList() {
    // Only look-ups have fields to refresh; a plain list is left as it is.
    if (!ComLstExt()) return;
    PreparaDropDown();
    dropDown_->UpdateFieldsAlias();
}

void FormataCampos::AddItem(const QString& item) {
    // Items can be added only when there is no RowSource; the '|' list grows by one.
    if (!RowSource.isEmpty()) return;
    listFields_ = listFields_.isEmpty() ? item : listFields_ + QLatin1Char('|') + item;
    CarregaGMCale();
    // A plain list takes the item directly; any other mode is rebuilt from the list fields.
    if (dropDown_->OqMostrar == frmGMCale::kListaSimples)
        dropDown_->AdicionaItem(item);
    else
        BuildListColumns();
}

void FormataCampos::RemoveItem(int posicao) {
    if (!RowSource.isEmpty()) return;
    PreparaDropDown();
    // The chosen row going away leaves no row chosen (the grid would move to the next one).
    const bool eraEscolhida = dropDown_->LinhaSelecionada() == posicao;
    dropDown_->RemoveItem(posicao);
    if (eraEscolhida) dropDown_->SelecionaLinha(-1);
    if (dropDown_->LinhaSelecionada() < 0) SetText(QString());
    QStringList itens;
    for (int i = 0; i < dropDown_->ListCount(); ++i)
        itens << dropDown_->List(i);
    if (AllowAnyText) itens << QStringLiteral("{*}");
    // The list fields are rebuilt from the rows left, with "{*}" at the end when any text is
    // allowed.
    listFields_ = itens.join(QLatin1Char('|'));
}

void FormataCampos::Clear() {
    if (!RowSource.isEmpty()) return;
    // The items are cleared only when there was a list, and the text is always emptied.
    if (!listFields_.isEmpty()) {
        listFields_.clear();
        if (dropDown_) dropDown_->LimpaItens();
    }
    SetText(QString());
}

void FormataCampos::Refresh() {
    if (listFields_.isEmpty() || !dropDown_) return;
    dropDown_->Remonta();
}

QString FormataCampos::List(int linha) const {
    return dropDown_ ? dropDown_->List(linha) : QString();
}

int FormataCampos::ListIndex() const {
    // A field without a list reports row 0; a list not built yet reports -1.
    if (listFields_.isEmpty()) return 0;
    return dropDown_ ? dropDown_->LinhaSelecionada() : -1;
}

void FormataCampos::SetListIndex(int linha) {
    // The drop-down is prepared when it is missing or not prepared yet, so a row can be chosen
    // before the list was opened.
    if (!dropDown_ || dropDown_->OqMostrar == frmGMCale::kNaoPreparado) PreparaDropDown();
    if (dropDown_) dropDown_->SelecionaLinha(linha);
}

int FormataCampos::ListCount() const {
    if (listFields_.isEmpty() || !dropDown_) return 0;
    return dropDown_->ListCount();
}

bool FormataCampos::LinhaComecaCom(const QString& texto) const {
    if (!dropDown_) return false;
    // Only the first tab column is compared, in capitals: "ab\tx" matches a row starting "ABC".
    const QString procurado = Maiusculas(texto.section(QLatin1Char('\t'), 0, 0));
    for (int i = 0; i < dropDown_->ListCount(); ++i)
        if (Maiusculas(dropDown_->List(i).section(QLatin1Char('\t'), 0, 0)).startsWith(procurado))
            return true;
    return false;
}

bool FormataCampos::SemValorAtual() const {
    return SemValor(vgValueAtual);
}

QString FormataCampos::TextoDe(const QVariant& valor) {
    return TextoDoValor(valor);
}

void FormataCampos::ProcessaEventos() {
    // One wait at a time: a window shown while another waits only lets the first go on.
    static bool processando = false;
    // The flag is static, so it is shared by every field in the program.
    if (processando) return;
    processando = true;
    QCoreApplication::processEvents();
    processando = false;
}

} // namespace zorv
