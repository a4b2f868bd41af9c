/*
 * Record form for one row of the kTabela table: company and address texts, a footer memo, interest
 * and discount settings, a stock flag and a logo file. CriaControles builds the widgets from the
 * kCaixas and kGrupos tables and must run before DefineControles, which attaches a FormataCampos
 * controller to each control. The RecordForm base drives the row through ExecutaCodigo codes,
 * handled here in ExecutaUmaVez. vars_ holds the values last read either from the row (origem 0)
 * or from the controls. The option groups, check box and logo are loaded and written by this form
 * itself, and eventFilter blocks clicks on the locked ones.
 */
#include "frmParametr.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>

#include "Abridores.h"
#include "CicloForm.h"
#include "ComandosCadastro.h"
#include "Comandos.h"
#include "ConfereOriginais.h"
#include "DBox.h"
#include "Digitos.h"
#include "ErrosBanco.h"
#include "FormataCampos.h"
#include "GCpMM.h"
#include "GErro.h"
#include "GPainel.h"
#include "GRecordSet.h"
#include "Janelas.h"
#include "LogoLateral.h"
#include "NavegacaoForm.h"
#include "Numeros.h"
#include "Recursos.h"
#include "RecursosFigura.h"
#include "ServicosCadastro.h"
#include "Twips.h"
#include "VidaForm.h"
#include "cTooltips.h"
#include "mdiZORV.h"

namespace zorv {

namespace {

constexpr int kTitulo = 16910;
constexpr int kMsgAlteradoPorOutroParametr = 122;
constexpr int kListaUf = 1160;
constexpr int kFiguraListaParametr = 3;
constexpr long kErroConcorrenciaParametr = 3600;
// Retries, after the first attempt, for a kErroFalhaGenerica error in ExecutaCodigo.
constexpr int kRepeticoesFalhaGenerica = 10;
constexpr quint32 kAmareloClaro = 0x00C0FFFF;
constexpr int kAlinhaDireita = 1;

const char* const kFormaJuros = "Forma de cobrança Do juros";
const char* const kFormaDesconto = "Forma de desconto";
const char* const kControlaEstoque = "Controlar estoque";
const char* const kLogo = "Logo";

// One text box of the form: its column, controller type and mask, its place (twips) and the
// texts of its caption and tooltip.
struct CaixaParametro {
    // Slot in caixas_ and position in the controller order built by DefineControles.
    int indice;
    const char* coluna;
    int tipo;
    const char* mascara;
    int tamanho;
    // Twips. The caption starts at rotuloX and ends 60 twips short of the box at x.
    int rotuloX, x, y, largura, altura;
    // Resource string ids for the caption and the tooltip.
    int rotulo, dica;
};

constexpr int kLinha = 380;
constexpr int kCampoX = 2000;
constexpr int kMarcasX = 3900, kMarcasCampoX = 5700;

// Row order does not matter, because placement and lookup use indice. For Uf, the caption at 4560
// with the box at 5040 gives a caption width of 5040 - 4560 - 60 = 420 twips.
const CaixaParametro kCaixas[] = {
    {frmParametr::CxEmpresa, "Nome da empresa", FormataCampos::Texto, "", 50, 120, kCampoX, 120, 4300, 300, 16915, 16916},
    {frmParametr::CxFantasia, "Nome fantasia", FormataCampos::Texto, "@!", 50, 120, kCampoX, 120 + kLinha, 4300, 300, 16956, 16957},
    {frmParametr::CxEndereco, "Endereço", FormataCampos::Texto, "@!", 50, 120, kCampoX, 120 + 2 * kLinha, 4300, 300, 16917, 16918},
    {frmParametr::CxBairro, "Bairro", FormataCampos::Texto, "@!", 25, 120, kCampoX, 120 + 3 * kLinha, 2400, 300, 16919, 16920},
    {frmParametr::CxCidade, "Cidade", FormataCampos::Texto, "@!", 25, 120, kCampoX, 120 + 4 * kLinha, 2400, 300, 16921, 16922},
    {frmParametr::CxUf, "Uf", FormataCampos::Texto, "", 2, 4560, 5040, 120 + 4 * kLinha, 560, 300, 16923, 16924},
    {frmParametr::CxCep, "Cep", FormataCampos::Texto, "99999-999", 9, 120, kCampoX, 120 + 5 * kLinha, 1300, 300, 16925, 16926},
    {frmParametr::CxFone, "Fone", FormataCampos::Texto, "(99)#9999-9999", 14, 3450, 4100, 120 + 5 * kLinha, 1800, 300, 16927, 16928},
    {frmParametr::CxRodape, "Rodapé da os", FormataCampos::Memo, "", 0, 120, kCampoX, 120 + 6 * kLinha, 4300, 900, 16932, 16933},
    {frmParametr::CxJuros, "Juros por atrazo", FormataCampos::Numero, "999,99", 0, kMarcasX, kMarcasCampoX, 3560, 900, 300, 16940, 16941},
    {frmParametr::CxCarencia, "Carência", FormataCampos::NumeroRolagem, "99999", 0, kMarcasX, kMarcasCampoX, 3940, 700, 300, 16942, 16943},
    {frmParametr::CxDesconto, "Desconto máximo", FormataCampos::Numero, "999,99", 0, kMarcasX, kMarcasCampoX, 4580, 900, 300, 16950, 16951},
};

// The two option groups: column, frame place and the texts of frame and buttons.
struct GrupoParametro {
    const char* coluna;
    // Object name of the hidden label that holds the chosen option's index as text.
    const char* valor;
    int y;
    int moldura, dicaMoldura;
    // Resource ids for the two buttons' captions and tooltips, in button order 0 and 1.
    std::array<int, 2> opcao, dicaOpcao;
};
const GrupoParametro kGrupos[] = {
    {kFormaJuros, "labopcFrame0", 3420, 16935, 16934, {16937, 16939}, {16936, 16938}},
    {kFormaDesconto, "labopcFrame1", 4440, 16945, 16944, {16947, 16949}, {16946, 16948}},
};

constexpr int kPainelLargura = 8600, kPainelAltura = 5600;

// Converts a rectangle given in twips to pixels before placing the widget.
void Poe(QWidget* w, int x, int y, int largura, int altura) {
    w->setGeometry(RetanguloEmPixels(QRect(x, y, largura, altura)));
}

QString TextoParametr(int id) {
    return CarregaResString(id);
}

bool Numerica(int tipo) {
    return tipo == FormataCampos::Numero || tipo == FormataCampos::NumeroRolagem;
}

// Turns a value for which SemValor holds into 0 for numeric fields or an empty string otherwise,
// so vars_ holds no such value.
QVariant SemNulo(const QVariant& v, bool numerico) {
    if (!SemValor(v)) return v;
    return numerico ? QVariant(0) : QVariant(QString());
}

// Truncates the number, e.g. 1.0 gives 1; no value gives 0.
int Indice(const QVariant& v) { return SemValor(v) ? 0 : int(v.toDouble()); }

// Any nonzero number counts as checked, e.g. -1 gives true.
bool Marcado(const QVariant& v) { return !SemValor(v) && v.toDouble() != 0; }

// A stored file compares byte for byte; Null and an empty value are no file.
bool MesmaMidia(const QVariant& a, const QVariant& b) {
    // Null and an empty array are both "no file", so Null against empty compares equal, while Null
    // against three bytes differs.
    const bool semA = SemValor(a) || a.toByteArray().isEmpty(), semB = SemValor(b) || b.toByteArray().isEmpty();
    if (semA || semB) return semA == semB;
    return a.toByteArray() == b.toByteArray();
}


} // namespace

frmParametr::frmParametr(QWidget* parent) : RecordForm(parent) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setObjectName(QStringLiteral("frmParametr"));
    setWindowTitle(TextoParametr(kTitulo));
    vgTipo_ = TipoParametros;
    vgFormID_ = FormIdParametros;
    vgCaracteristica_ = CaracRegistro;
    vgIdentTab_ = QString::fromUtf8(kTabela);
    vgUltimoTabIndex_ = 19;
    vgTemProcura_ = vgTemFiltro_ = vgTemBrowse_ = false;
    vgRepeticao_ = kIndisponivel;
    vgAlterar_ = vgUltAlterar_ = kFalso;
    // Esc closes the form from any of its controls, as it closes the other record forms: the
    // field controllers keep the key from ever reaching the form itself.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, [this] { Abridores::Moldura(this)->close(); });
    CriaControles();
    // A failure while loading is shown through the DBox singleton instead of leaving the
    // constructor. A GErro contributes its number, and any other exception its what() text; the
    // form is still built.
    try {
        Carrega();
    } catch (const std::exception& e) {
        DBox& box = DBox::Instancia();
        box.FunctionName(QStringLiteral("IniciaForm"));
        if (const auto* g = dynamic_cast<const GErro*>(&e)) box.NumErro(g->Numero());
        else box.Description = QString::fromUtf8(e.what());
        box.Origem = QString::number(vgFormID_) + QStringLiteral(" - ") + windowTitle();
        box.Show();
    }
    QApplication::restoreOverrideCursor();
}

frmParametr::~frmParametr() = default;

void frmParametr::CriaControles() {
    picLogotipo_ = new QLabel(this);
    picLogotipo_->setObjectName(QStringLiteral("picLogotipo"));
    // The logo strip runs along the left edge at full height; the panel is placed to its right.
    Poe(picLogotipo_, 0, 0, kLarguraLogoLateralTw, kPainelAltura);
    banner_ = std::make_unique<LogoLateral>();
    banner_->SetPicLogo(picLogotipo_);
    banner_->SetLogotipo(QString::fromUtf8(kTabela));
    banner_->SetCorIni(0x80000002);
    banner_->SetCorFim(0x8000000F);

    auto* painel = new GPainel(this);
    painel->setObjectName(QStringLiteral("Painel(0)"));
    Poe(painel, kLarguraLogoLateralTw, 0, kPainelLargura, kPainelAltura);
    DefinePainel0(painel);

    for (const CaixaParametro& c : kCaixas) {
        auto* rotulo = new QLabel(TextoParametr(c.rotulo), painel);
        rotulo->setObjectName(QStringLiteral("Label(%1)").arg(c.indice));
        Poe(rotulo, c.rotuloX, c.y + 30, c.x - c.rotuloX - 60, 240);
        // Memo rows get a QPlainTextEdit with a permanent vertical scroll bar; the others get a
        // QLineEdit. The DataField property names the column.
        QWidget* caixa = c.tipo == FormataCampos::Memo ? static_cast<QWidget*>(new QPlainTextEdit(painel))
                                                       : new QLineEdit(painel);
        if (auto* memo = qobject_cast<QPlainTextEdit*>(caixa))
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        caixa->setObjectName(QStringLiteral("txtCp(%1)").arg(c.indice));
        caixa->setProperty("DataField", QString::fromUtf8(c.coluna));
        Poe(caixa, c.x, c.y, c.largura, c.altura);
        caixas_[size_t(c.indice)] = caixa;
    }
    // Uf and Carência get a background label, 2 pixels larger on each side and lowered beneath the
    // box. It is handed over through the "zorvFundo" property, which DefineControles reads, so
    // this step must follow filling caixas_.
    for (int i : {int(CxUf), int(CxCarencia)}) {
        auto* fundo = new QLabel(painel);
        fundo->setObjectName(QStringLiteral("labFdo%1").arg(i));
        fundo->setGeometry(caixas_[size_t(i)]->geometry().adjusted(-2, -2, 2, 2));
        fundo->lower();
        caixas_[size_t(i)]->setProperty("zorvFundo", QVariant::fromValue(static_cast<QWidget*>(fundo)));
    }
    auto* lista = new QPushButton(painel);
    lista->setObjectName(QStringLiteral("bottxtCampo4(2)"));
    lista->setIcon(QIcon(CarregaResPicture(kFiguraListaParametr)));
    lista->setFocusPolicy(Qt::NoFocus);
    const QRect uf = caixas_[CxUf]->geometry();
    // The list button sits directly right of the Uf box, with the same height and a width of 255
    // twips.
    lista->setGeometry(uf.right() + 1, uf.top(), PixelsX(255), uf.height());
    auto* rolagem = new QScrollBar(Qt::Vertical, painel);
    rolagem->setObjectName(QStringLiteral("scrVtxtCampo9"));
    const QRect carencia = caixas_[CxCarencia]->geometry();
    // Likewise, the scroll bar sits directly right of the Carência box.
    rolagem->setGeometry(carencia.right() + 1, carencia.top(), PixelsX(255), carencia.height());

    mmCampo_ = new GCpMM(painel);
    mmCampo_->setObjectName(QStringLiteral("mmCampo(0)"));
    mmCampo_->SetDataField(QString::fromUtf8(kLogo));
    Poe(mmCampo_, 6360, 120, 2100, 2100);
    botao_ = new QPushButton(TextoParametr(16931), painel);
    botao_->setObjectName(QStringLiteral("Botao(0)"));
    Poe(botao_, 6360, 2280, 2100, 330);
    connect(botao_, &QPushButton::clicked, this, [this] {
        // Both handlers do nothing while vgPriVez() returns true, so a media change raised in that
        // phase starts no edit.
        if (!vgPriVez()) mmCampo_->PopMenu();
    });
    connect(mmCampo_, &GCpMM::MediaChanged, this, [this] {
        if (!vgPriVez()) IniciaAlteracao();
    });
    // While the file is open in the desktop's program the main window takes no commands.
    connect(mmCampo_, &GCpMM::OpenMedia, this, [](short& estado) {
        // State 1 disables the main window; any other value enables it again.
        if (mdiZORV* p = Principal()) p->setEnabled(estado != 1);
    });

    for (int g = 0; g < 2; ++g) {
        const GrupoParametro& d = kGrupos[g];
        auto* moldura = new QGroupBox(TextoParametr(d.moldura), painel);
        moldura->setObjectName(QStringLiteral("Frame(%1)").arg(g));
        Poe(moldura, 120, d.y, 3600, 900);
        // The hidden label doubles as the background control of both of the group's controllers
        // and holds the chosen index as text.
        valoresOpcao_[size_t(g)] = new QLabel(moldura);
        valoresOpcao_[size_t(g)]->setObjectName(QString::fromLatin1(d.valor));
        valoresOpcao_[size_t(g)]->setProperty("DataField", QString::fromUtf8(d.coluna));
        valoresOpcao_[size_t(g)]->hide();
        grupos_[size_t(g)] = new QButtonGroup(this);
        for (int i = 0; i < 2; ++i) {
            auto* o = new QRadioButton(TextoParametr(d.opcao[size_t(i)]), moldura);
            o->setObjectName(QStringLiteral("opcFrame%1Cp(%2)").arg(g).arg(i));
            Poe(o, 150, 270 + 270 * i, 2700, 240);
            // Lets eventFilter swallow clicks and Space on a locked button.
            o->installEventFilter(this);
            // The button id (0 or 1) equals the index later stored as the controller's BookMark
            // and written to the column.
            grupos_[size_t(g)]->addButton(o, i);
            opcoes_[size_t(g)][size_t(i)] = o;
        }
        connect(grupos_[size_t(g)], &QButtonGroup::idClicked, this, [this, g](int id) {
            if (vgPriVez()) return;
            QLabel* valor = valoresOpcao_[size_t(g)];
            // The label is written only when the id differs; vars_ is then refreshed from the
            // controls.
            if (valor->text() != QString::number(id)) valor->setText(QString::number(id));
            CarregaVariaveis(1);
        });
    }
    chkCp_ = new QCheckBox(TextoParametr(16953), painel);
    chkCp_->setObjectName(QStringLiteral("ChkCp(0)"));
    chkCp_->setProperty("DataField", QString::fromUtf8(kControlaEstoque));
    Poe(chkCp_, kMarcasX, 4960, 3000, 300);
    chkCp_->installEventFilter(this);
    connect(chkCp_, &QCheckBox::clicked, this, [this] {
        if (!vgPriVez()) CarregaVariaveis(1);
    });

    // Window size is the logo strip plus the panel.
    resize(PixelsX(kLarguraLogoLateralTw + kPainelLargura), PixelsY(kPainelAltura));
}

void frmParametr::DefineControles() {
    // One controller per txtCp index, in index order; the missing eleventh keeps its place.
    for (int i = 0; i < NumCaixas; ++i) {
        const CaixaParametro* c = nullptr;
        // Linear search of kCaixas for index i; if two rows shared an index, the last one would
        // win.
        for (const CaixaParametro& d : kCaixas)
            if (d.indice == i) c = &d;
        if (!c) {
            // A null entry keeps later controllers aligned with their indices.
            AdicionaCampo(nullptr);
            continue;
        }
        QWidget* caixa = caixas_[size_t(i)];
        auto* campo = new FormataCampos(this);
        campo->SetDataType(c->tipo);
        campo->SetCtPri(caixa);
        if (auto* fundo = caixa->property("zorvFundo").value<QWidget*>()) campo->SetCtFdo(fundo);
        campo->SetMask(QString::fromUtf8(c->mascara));
        // Maximum length applies only to texts with a positive size, e.g. 9 for Cep.
        if (c->tamanho > 0 && c->tipo == FormataCampos::Texto) campo->SetMaxLength(c->tamanho);
        if (Numerica(c->tipo)) campo->SetAlignment(kAlinhaDireita);
        connect(campo, &FormataCampos::Alterado, this, [this] { CarregaVariaveis(1); });
        AdicionaCampo(campo);
    }
    // The company name cannot be edited here: it is locked and shown in its own background colour.
    FormataCampos* empresa = Caixa(CxEmpresa);
    empresa->Editable = false;
    empresa->SetLocked(true);
    empresa->SetBackColor(kAmareloClaro);

    FormataCampos* uf = Caixa(CxUf);
    // Found by the object name set in CriaControles; renaming either one would hand SetCtBot a
    // null.
    uf->SetCtBot(2, Painel0()->findChild<QPushButton*>(QStringLiteral("bottxtCampo4(2)")));
    uf->SetListFields(TextoParametr(kListaUf));

    FormataCampos* carencia = Caixa(CxCarencia);
    if (auto* rolagem = Painel0()->findChild<QScrollBar*>(QStringLiteral("scrVtxtCampo9"))) {
        // The bar's range is 0 to 32767.
        rolagem->setRange(0, 32767);
        // The bar grows the value upwards, as a spin control does.
        rolagem->setInvertedAppearance(true);
        rolagem->setInvertedControls(true);
        carencia->SetCtScr(rolagem);
    }
    // Arrows step the value by 1 and page clicks by 10.
    carencia->SetSmallChange(1);
    carencia->SetLargeChange(10);

    // Four option controllers, one per button, with each group's two sharing its hidden label.
    // They are not added with AdicionaCampo: MarcaOpcao loads them, and ExCamposNoRegistro writes
    // their columns.
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < 2; ++i) {
            auto* campo = new FormataCampos(this);
            campo->SetDataType(FormataCampos::Opcao);
            campo->SetCtPri(opcoes_[size_t(g)][size_t(i)]);
            campo->SetCtFdo(valoresOpcao_[size_t(g)]);
            campo->BookMark = i;
            camposOpcao_[size_t(g)][size_t(i)] = campo;
        }
    campoChk_ = new FormataCampos(this);
    campoChk_->SetDataType(FormataCampos::Check);
    campoChk_->SetCtPri(chkCp_);
    campoMidia_ = new FormataCampos(this);
    campoMidia_->SetDataType(FormataCampos::Bruto);
    campoMidia_->SetCtPri(mmCampo_);

    cTooltips* dicas = vgTooltips();
    // Without a tooltip object only the tips are skipped; every controller is already in place.
    if (!dicas) return;
    dicas->Create();
    for (const CaixaParametro& c : kCaixas)
        dicas->AddTool(caixas_[size_t(c.indice)], 0, TextoParametr(c.dica));
    dicas->AddTool(mmCampo_, 0, TextoParametr(16929));
    dicas->AddTool(botao_, 0, TextoParametr(16930));
    for (int g = 0; g < 2; ++g) {
        dicas->AddTool(opcoes_[size_t(g)][0]->parentWidget(), 0, TextoParametr(kGrupos[g].dicaMoldura));
        for (int i = 0; i < 2; ++i)
            dicas->AddTool(opcoes_[size_t(g)][size_t(i)], 0, TextoParametr(kGrupos[g].dicaOpcao[size_t(i)]));
    }
    dicas->AddTool(chkCp_, 0, TextoParametr(16952));
}

QWidget* frmParametr::picLogotipo() const { return picLogotipo_; }

void frmParametr::CarregaVariaveis(int origem) {
    GRecordSet* tb = vgTb();
    const bool doRegistro = origem == 0;
    // Reading from the row with no current row leaves vars_ unchanged.
    if (doRegistro && !TemLinhaAtual(tb)) return;
    for (const CaixaParametro& c : kCaixas) {
        const QVariant v = doRegistro ? tb->FieldValue(QString::fromUtf8(c.coluna)) : Caixa(c.indice)->Value();
        vars_.caixa[size_t(c.indice)] = SemNulo(v, Numerica(c.tipo));
    }
    if (doRegistro) {
        vars_.formaJuros = Indice(tb->FieldValue(QString::fromUtf8(kFormaJuros)));
        vars_.formaDesconto = Indice(tb->FieldValue(QString::fromUtf8(kFormaDesconto)));
        vars_.controlaEstoque = Marcado(tb->FieldValue(QString::fromUtf8(kControlaEstoque)));
    } else {
        // checkedId() is -1 when no button is checked, which qMax turns into option 0.
        vars_.formaJuros = qMax(0, grupos_[0]->checkedId());
        vars_.formaDesconto = qMax(0, grupos_[1]->checkedId());
        vars_.controlaEstoque = chkCp_->isChecked();
    }
}

QString frmParametr::Valida(short& coluna) {
    // Validates the values in the controls, not the stored row.
    CarregaVariaveis(1);
    const struct {
        int caixa;
        const char* mensagem;
    } obrigatorias[] = {
        {CxFantasia, "Nome fantasia não pode ser vazio!"},
        {CxEndereco, "Endereço não pode ser vazio!"},
        {CxBairro, "Bairro não pode ser vazio!"},
        {CxCidade, "Cidade não pode ser vazio!"},
    };
    const auto falha = [&](int i, const char* mensagem) {
        // Reports the box index plus one as the column, focuses that box and returns the message;
        // the first failing check wins, in the listed order.
        coluna = short(i + 1);
        Caixa(i)->SetFocus();
        return QString::fromUtf8(mensagem);
    };
    for (const auto& o : obrigatorias)
        if (Vazio(vars_.caixa[size_t(o.caixa)])) return falha(o.caixa, o.mensagem);
    if (!UfValida(vars_.caixa[CxUf].toString())) return falha(CxUf, "Uf inválido!");
    // An empty string means every check passed.
    return {};
}

void frmParametr::MarcaOpcao(int grupo, const QVariant& valor) {
    // Clamped to 0 or 1: Null gives 0, 5 gives 1 and -1 gives 0. The original-value flag is set on
    // the controller before the value.
    const int i = qBound(0, Indice(valor), 1);
    FormataCampos* campo = camposOpcao_[size_t(grupo)][size_t(i)];
    campo->SetSetOriginalValue(true);
    campo->SetValue(valor);
    valoresOpcao_[size_t(grupo)]->setText(QString::number(i));
    // Remembers which controller holds the loaded value; RecarregaMarcasMudadas compares through
    // that one.
    opcaoCarregada_[size_t(grupo)] = i;
}

void frmParametr::MarcaCheck(const QVariant& valor) {
    campoChk_->SetSetOriginalValue(true);
    campoChk_->SetValue(valor);
}

void frmParametr::Limpa() {
    MarcaOpcao(0, QVariant());
    MarcaOpcao(1, QVariant());
    MarcaCheck(QVariant());
    mmCampo_->Clear();
    // Forgetting the loaded logo makes a later comparison treat it as no file.
    logoCarregado_ = QVariant();
}

void frmParametr::MostraMarcas() {
    GRecordSet* tb = vgTb();
    MarcaOpcao(0, tb->FieldValue(QString::fromUtf8(kFormaJuros)));
    MarcaOpcao(1, tb->FieldValue(QString::fromUtf8(kFormaDesconto)));
    MarcaCheck(tb->FieldValue(QString::fromUtf8(kControlaEstoque)));
    // The raw logo value is kept so that RecarregaMarcasMudadas can tell whether the stored file
    // changed.
    logoCarregado_ = tb->FieldValue(QString::fromUtf8(kLogo));
    mmCampo_->ShowMedia();
}

bool frmParametr::RecarregaMarcasMudadas() {
    GRecordSet* tb = vgTb();
    // Order matters: indices 0 and 1 from ConfereOriginais are the two groups, and 2 is the check
    // box.
    const QList<FormataCampos*> marcas = {camposOpcao_[0][size_t(opcaoCarregada_[0])],
                                          camposOpcao_[1][size_t(opcaoCarregada_[1])], campoChk_};
    const QList<int> mudadas = ConfereOriginais(marcas, *tb);
    const QVariant logo = tb->FieldValue(QString::fromUtf8(kLogo));
    const bool logoMudou = !MesmaMidia(logoCarregado_, logo);
    for (int i : mudadas) {
        const QString coluna = marcas[i]->DataField();
        // E.g. if only the discount form changed, mudadas is {1} and only group 1 is reloaded from
        // the row.
        if (i < 2) MarcaOpcao(i, tb->FieldValue(coluna));
        else MarcaCheck(tb->FieldValue(coluna));
    }
    if (logoMudou) {
        logoCarregado_ = logo;
        mmCampo_->ShowMedia();
    }
    // vars_ is refreshed from the controls only when something was reloaded; the same condition is
    // returned.
    if (!mudadas.isEmpty() || logoMudou) CarregaVariaveis(1);
    return !mudadas.isEmpty() || logoMudou;
}

QString frmParametr::ExecutaCodigo(int codigo, short& coluna) {
    // An unspecified failure of the engine is tried again a few times before it is answered.
    for (int vez = 0;; ++vez) {
        try {
            return ExecutaUmaVez(codigo, coluna);
        } catch (const GErro& e) {
            if (e.Numero() != kErroFalhaGenerica || vez >= kRepeticoesFalhaGenerica) throw;
            Espera(0.5);
        }
    }
}

QString frmParametr::ExecutaUmaVez(int codigo, short& coluna) {
    GRecordSet* tb = vgTb();
    switch (codigo) {
    case ExValida:
        return Valida(coluna);
    case ExNovoRegistro:
        // Nothing happens when PriVezNaEntrada() returns nonzero. Otherwise the base runs first,
        // then the marks and logo are cleared and vars_ is read from the controls.
        if (PriVezNaEntrada() != 0) return {};
        RecordForm::ExecutaCodigo(codigo, coluna);
        Limpa();
        CarregaVariaveis(1);
        return {};
    case ExCarregaVariaveis:
        CarregaVariaveis(0);
        return {};
    case ExMostraRegistro:
        // No current row is handled as a new record.
        if (!TemLinhaAtual(tb)) return ExecutaUmaVez(ExNovoRegistro, coluna);
        RecordForm::ExecutaCodigo(codigo, coluna);
        CarregaVariaveis(0);
        MostraMarcas();
        return {};
    case ExCamposNoRegistro:
        RecordForm::ExecutaCodigo(codigo, coluna);
        CarregaVariaveis(1);
        mmCampo_->SaveMedia();
        // The marks are written from vars_ just refreshed from the controls; the check box is
        // stored as kVerdadeiro or kFalso.
        tb->SetFieldValue(QString::fromUtf8(kFormaJuros), vars_.formaJuros);
        tb->SetFieldValue(QString::fromUtf8(kFormaDesconto), vars_.formaDesconto);
        tb->SetFieldValue(QString::fromUtf8(kControlaEstoque), vars_.controlaEstoque ? kVerdadeiro : kFalso);
        return {};
    case ExConcorrencia: {
        if (!TemLinhaAtual(tb)) return {};
        QString resposta = RecordForm::ExecutaCodigo(codigo, coluna);
        // RecarregaMarcasMudadas always runs first. Its "title|3600|text" reply is used only when
        // the base returned no message, so a base message takes precedence even though the reload
        // still happens.
        if (RecarregaMarcasMudadas() && resposta.isEmpty())
            resposta = windowTitle() + u'|' + QString::number(kErroConcorrenciaParametr) + u'|' +
                       TextoParametr(kMsgAlteradoPorOutroParametr);
        return resposta;
    }
    case ExBloqueiaCampos: {
        RecordForm::ExecutaCodigo(codigo, coluna);
        // The edit switch frees the fields only for a group that may modify the row: the
        // group's mark holds the text boxes, nothing else would hold these.
        const bool livre = vgSituacao() == SitIncluindo || (vgAlterar() == kVerdadeiro && vgTemAlteracao());
        for (const auto& grupo : camposOpcao_)
            for (FormataCampos* c : grupo) c->SetLocked(!(c->Editable && livre));
        campoChk_->SetLocked(!(campoChk_->Editable && livre));
        mmCampo_->SetEnabled(livre);
        botao_->setEnabled(livre);
        return {};
    }
    default:
        return {};
    }
}

void frmParametr::LigaDesligaAlterar() {
    SetVgAlterar(vgAlterar() == kVerdadeiro ? kFalso : kVerdadeiro);
    // The last switch state follows the new one before permissions and buttons are refreshed.
    SetVgUltAlterar(vgAlterar());
    AtualizaPermissoes();
    AtualizaBotoesForm(this, vgSituacao());
}

void frmParametr::AtualizaPermissoes() {
    mdiZORV* p = Principal();
    QWidget* ativo = p ? p->FormAtivoWidget() : nullptr;
    // Skipped when another form is active and this one is visible; a hidden form still updates.
    if (ativo && ativo != this && isVisible()) return;
    const QString tabela = QString::fromUtf8(kTabela);
    ServicosCadastro* servicos = Cadastro();
    // A rights question that fails counts as refused.
    const auto direito = [&](int posicao) {
        // With no ServicosCadastro, every right is granted.
        if (!servicos) return true;
        try {
            return servicos->Permissao(tabela, posicao) != 0;
        } catch (const GErro&) {
            return false;
        }
    };
    // The three rights are read at positions 2, 4 and 3.
    SetVgTemInclusao(direito(2));
    SetVgTemExclusao(direito(4));
    SetVgTemAlteracao(direito(3));
    if (p) {
        p->Acao(CmdInclui)->setEnabled(vgTemInclusao());
        p->Acao(CmdExclui)->setEnabled(vgTemExclusao());
        p->Acao(CmdPaltera)->setEnabled(vgTemAlteracao());
    }
    MarcaCamposEditaveis(this, vgTemAlteracao() ? 0 : -1);
}

bool frmParametr::TravadoPeloCampo(QObject* controle) const {
    // True only when a controller exists and is locked; controls other than the check box and
    // option buttons are never blocked.
    if (controle == chkCp_) return campoChk_ && campoChk_->Locked();
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < 2; ++i)
            if (controle == opcoes_[size_t(g)][size_t(i)]) {
                const FormataCampos* c = camposOpcao_[size_t(g)][size_t(i)];
                return c && c->Locked();
            }
    return false;
}

bool frmParametr::eventFilter(QObject* objeto, QEvent* evento) {
    // A locked check box or option button keeps its stored value: its click never happens.
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Returning true consumes the event before the button sees it; Space and Select are
        // blocked on both press and release.
        if (TravadoPeloCampo(objeto)) return true;
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if ((tecla == Qt::Key_Space || tecla == Qt::Key_Select) && TravadoPeloCampo(objeto)) return true;
        break;
    }
    default:
        break;
    }
    return RecordForm::eventFilter(objeto, evento);
}

void frmParametr::resizeEvent(QResizeEvent* evento) {
    RecordForm::resizeEvent(evento);
    // Skipped until the banner exists and while the frame is minimized; otherwise the strip is
    // stretched to the form's height, the banner redrawn and the media refreshed.
    if (!banner_ || Abridores::Moldura(this)->isMinimized()) return;
    picLogotipo_->setGeometry(0, 0, picLogotipo_->width(), height());
    banner_->Draw();
    mmCampo_->Refresh();
}

} // namespace zorv
