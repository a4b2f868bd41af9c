/*
 * A register form for payment methods: a description field and two check boxes, each bound to a
 * column of the payment-method table. The constructor builds the controls and wires the boxes, and
 * DefineCampos registers one field per control in the order description, first box, second box,
 * which the index passed to txtCampoTab in the code here follows. CarregaVariaveis fills
 * descricao_ and flags_ either from the controls or from the current record, and descricao_ alone
 * is the record key that Valida checks. An event filter on the last box saves the record when the
 * user leaves it.
 */
#include "frmFormapg.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "ComandosCadastro.h"
#include "ComandosCadastroInterno.h"
#include "ConexaoAplicacao.h"
#include "FormataCampos.h"
#include "GColumns.h"
#include "GDataBase.h"
#include "GListV.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GTables.h"
#include "Numeros.h"
#include "Recursos.h"
#include "Twips.h"
#include "cTooltips.h"

namespace zorv {

namespace {

const QString kTabelaFormapg = QStringLiteral("Formas de pagamento");
const QString kDescricao = QStringLiteral("Descrição da forma");
const char* const kFlags[] = {"Gerar conta a receber", "Gerar contas a pagar"};
const char* const kTitulosFlags[] = {"Gerar conta a receber?", "Gerar contas a pagar?"};
constexpr int kDicasFlags[] = {16337, 16339};
constexpr int kTipoCheck = 5;

// A bool is taken as is; otherwise null is unchecked and any nonzero integer is checked, so -1
// gives true and a value whose toInt() is 0 gives false.
bool Marcado(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    return !v.isNull() && v.toInt() != 0;
}

} // namespace

frmFormapg::frmFormapg(QWidget* parent) : ModeloCadastro(parent) {
    setObjectName(QStringLiteral("frmFormapg"));
    textoTitulo_ = 16330;
    vgFormID_ = 601;
    vgIdentTab_ = kTabelaFormapg;
    vgIndDefault_ = kDescricao;
    vgRepeticao_ = kIndisponivel;
    vgUltimoTabIndex_ = 2;
    abertura_ = AbreNovo;
    SetVgFiltroEmUso(kVerdadeiro);

    QWidget* painel = CriaPainel0();
    auto* grade = new QGridLayout(painel);
    rotulo_ = new QLabel(painel);
    rotulo_->setObjectName(QStringLiteral("Label(0)"));
    auto* texto = new QLineEdit(painel);
    texto->setObjectName(QStringLiteral("txtCp(0)"));
    texto->setProperty("DataField", kDescricao);
    grade->addWidget(rotulo_, 0, 0);
    grade->addWidget(texto, 0, 1);
    for (int i = 0; i < 2; ++i) {
        checks_[size_t(i)] = new QCheckBox(QString::fromUtf8(kTitulosFlags[i]), painel);
        checks_[size_t(i)]->setObjectName(QStringLiteral("ChkCp(%1)").arg(i));
        checks_[size_t(i)]->setProperty("DataField", QString::fromUtf8(kFlags[i]));
        grade->addWidget(checks_[size_t(i)], i + 1, 1);
        connect(checks_[size_t(i)], &QCheckBox::clicked, this, [this, i] {
            // Clicks are ignored while vgPriVez is set, as it is under the GuardaPriVez guards
            // used when this code sets the boxes itself.
            if (vgPriVez()) return;
            FormataCampos* c = txtCampoTab(i + 1);
            // A locked box goes back to the record's value.
            if (c && c->Locked()) {
                GuardaPriVez guarda(*this);
                checks_[size_t(i)]->setChecked(flags_[size_t(i)]);
                return;
            }
            // Starts the edit before copying the boxes into flags_, so the new state belongs to
            // the changed record.
            IniciaAlteracao();
            CarregaVariaveis(1);
        });
    }
    // Tab order runs description, first box, second box; the filter on the second box is what
    // turns leaving it into a save.
    QWidget::setTabOrder(texto, checks_[0]);
    QWidget::setTabOrder(checks_[0], checks_[1]);
    checks_[1]->installEventFilter(this);

    auto* browse = new GListV(this);
    browse->setObjectName(QStringLiteral("grdBrowse"));
    browse->hide();
    DefineGrdBrowse(browse);
    auto* raiz = new QGridLayout(this);
    raiz->addWidget(painel, 0, 0);
    // The hidden browse grid shares the panel's cell, so the two occupy the same area.
    raiz->addWidget(browse, 0, 0);
    UsaTabela(kTabelaFormapg);
    resize(PixelsX(5400), PixelsY(2000));
    CarregaForm();
}

frmFormapg::~frmFormapg() = default;

void frmFormapg::DefineCampos() {
    GDataBase* banco = BancoAplicacao();
    const GTable* tabela = banco ? banco->Tables().Item(kTabelaFormapg) : nullptr;
    auto* c = new FormataCampos(this);
    c->SetCtPri(findChild<QWidget*>(QStringLiteral("txtCp(0)")));
    if (tabela)
        if (const GColumn* coluna = tabela->Columns().Item(kDescricao)) c->DefineColuna(*coluna);
    c->SetMask(QStringLiteral("@!"));
    c->SetMaxLength(15);
    AdicionaCampo(c);
    TextoDoCampo(0, rotulo_, 16335, 16336);
    for (int i = 0; i < 2; ++i) {
        auto* f = new FormataCampos(this);
        f->SetCtPri(checks_[size_t(i)]);
        if (tabela)
            if (const GColumn* coluna = tabela->Columns().Item(QString::fromUtf8(kFlags[i])))
                f->DefineColuna(*coluna);
        f->SetDataType(kTipoCheck);
        AdicionaCampo(f);
        if (vgTooltips()) vgTooltips()->AddTool(checks_[size_t(i)], 0, CarregaResString(kDicasFlags[i]));
    }
}

void frmFormapg::CarregaVariaveis(int origem) {
    if (origem == 1) {
        // From the controls: the description comes from field 0 and the flags from the boxes'
        // current states.
        if (FormataCampos* c = txtCampoTab(0)) descricao_ = c->Value().toString();
        for (int i = 0; i < 2; ++i)
            flags_[size_t(i)] = checks_[size_t(i)]->isChecked();
        return;
    }
    // With no current record the previous values are kept.
    if (!TemRegistroAtual()) return;
    descricao_ = TextoDaLinha(kDescricao);
    for (int i = 0; i < 2; ++i)
        flags_[size_t(i)] = Marcado(vgTb()->FieldValue(QString::fromUtf8(kFlags[i])));
}

QVariantList frmFormapg::ChaveDoRegistro() const {
    return {descricao_};
}

QString frmFormapg::Valida(short& coluna) {
    if (!Vazio(descricao_)) return {};
    coluna = 1;
    return QStringLiteral("Descrição da forma não pode ser vazio!");
}

QString frmFormapg::ExecutaCodigo(int codigo, short& coluna) {
    // Only on the first entry into a new record: the base runs first, then both boxes are cleared
    // under the guard and flags_ reloaded, so a new record starts with both flags off.
    if (codigo == ExNovoRegistro && PriVezNaEntrada() == 0) {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        GuardaPriVez guarda(*this);
        for (QCheckBox* c : checks_)
            c->setChecked(false);
        CarregaVariaveis(1);
        return r;
    }
    return ModeloCadastro::ExecutaCodigo(codigo, coluna);
}

// Leaving the last box of the tab order saves the record: by Tab or Shift+Tab, or by a click on
// another control of the form. The focus a refused save moves to the first field saves nothing.
bool frmFormapg::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == checks_[1] && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Each key press on the box sets or clears the flag, so only a Tab or Shift+Tab as the
        // last key counts.
        tabulando_ = tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab;
    }
    if (objeto == checks_[1] && evento->type() == QEvent::FocusOut && !vgPriVez()) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(evento)->reason();
        // Tab out of the last box may pass through the form's window on its way round.
        QWidget* destino = QApplication::focusWidget();
        // A mouse move counts only when the new focus is inside this form, so switching to another
        // window does not save.
        const bool doUsuario = tabulando_ || (r == Qt::MouseFocusReason && destino && isAncestorOf(destino));
        // Cleared here so a later focus loss cannot reuse an old Tab.
        tabulando_ = false;
        if (doUsuario && vgSituacao() != SitVendo) {
            // Once the focus has settled where it went: a refused check moves it again.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    short coluna = -1;
                    // The state is checked again because it may have changed before the queued
                    // call runs.
                    if (vgSituacao() != SitVendo) SalvaDados(this, coluna);
                },
                Qt::QueuedConnection);
        }
    }
    // The event always goes on to the base filter; this one never consumes it.
    return ModeloCadastro::eventFilter(objeto, evento);
}

} // namespace zorv
