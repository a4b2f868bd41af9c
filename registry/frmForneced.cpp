/*
 * The supplier register form: it builds the picture strip, three tabs and the hidden browse grid
 * from one table of field definitions, binds each control to its column, and keeps per-field
 * values in var_. Screen or record values are copied into var_ by CarregaVariaveis, and the
 * checks, the person-type layout, the document mask and the relief-drawn name all read from var_.
 * Enter in a field, leaving a field, changing the person type, repositioning and toggling edit or
 * repeat mode each refresh the person-type labels and the document field. The relief name is
 * redrawn on repositioning, toggling, leaving a field and a person-type change. The contacts grid
 * is tied to the supplier by its code.
 */
#include "frmForneced.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "ArranjoForm.h"
#include "Arquivos.h"
#include "CamposCadastro.h"
#include "ColunasGrade.h"
#include "ComandosCadastro.h"
#include "ComandosCadastroInterno.h"
#include "ConexaoAplicacao.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "GColumns.h"
#include "GDataBase.h"
#include "GFigura.h"
#include "GListV.h"
#include "GListVLista.h"
#include "GradesCliente.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GTables.h"
#include "Numeros.h"
#include "Recursos.h"
#include "RegrasFornecedores.h"
#include "Relogio.h"
#include "ReportEngine.h"
#include "ReportSurface.h"
#include "TipoColuna.h"
#include "Twips.h"
#include "VbDate.h"
#include "cTooltips.h"

namespace zorv {

using namespace fornecedores;

namespace {

constexpr int kFiguraListaForneced = 3;
constexpr int kFiguraEndereco = 4;
constexpr int kBotaoCalendario = 0;
constexpr int kBotaoListaForneced = 2;
constexpr quint32 kCinzaBloqueado = 0x00E0E0E0;
constexpr int kSemRotulo = -1;
constexpr int kRotuloNome = 13, kRotuloIdentidade = 14;
constexpr int kTextosAbasForneced[] = {14215, 14216, 14217};
constexpr int kTextoMolduraIdentificacaoForneced = 19510;
constexpr int kTextoMolduraEnderecoForneced = 19511;
// Rows 0 to 3 of the first tab go to the identification frame and rows from 4 on go to the address
// frame.
constexpr int kPrimeiraLinhaEndereco = 4; // the rows before it say who the supplier is
constexpr QSize kTamanhoPic3D(7155, 540); // twips

const QString kTabelaForneced = QStringLiteral("Fornecedores");
const QString kCodigoForneced = QStringLiteral("Código do fornecedor");
const QString kUfsForneced =
    QStringLiteral("AC|AL|AP|AM|BA|CE|DF|ES|TO|GO|MA|MT|MS|MG|PA|PB|PR|PE|PI|RN|RS|RJ|RO|RR|SC|SP|SE");
const QString kTiposPessoaForneced = QStringLiteral("FÍSICA|JURÍDICA");

// A bound field: its column, mask (empty: none), width, value list, label (index, caption and
// tooltip texts), and where it sits: tab, row and half of the row; `botao` is the controller
// button beside it (-1: none).
struct DefinicaoCampoForneced {
    const char* coluna;
    const char* mascara;
    int largura;
    const QString* lista;
    int rotulo, textoRotulo, textoDica;
    int aba, linha, metade;
    int botao;
};

// Indexed by the Campo enum, so entry i describes txtCp(i). The tab, row and half values set both
// the layout and the tab order; `rotulo` indexes rotulos_, which holds kNumRotulos (22) labels.
const DefinicaoCampoForneced kCamposForneced[frmForneced::NumCampos] = {
    {"Código do fornecedor", "9999999", 7, nullptr, 0, 14218, 14219, 0, 0, 0, -1},
    {"Nome fantasia/nome", "@!", 40, nullptr, 1, 14220, 0, 0, 1, 0, -1},
    {"Insc est/identidade", "@!", 20, nullptr, 3, 14222, 14223, 0, 3, 0, -1},
    {"Cpf ou cnpj", "", 18, nullptr, 4, 14224, 14225, 0, 3, 1, -1},
    {"Endereço", "@!", 50, nullptr, 5, 14226, 14227, 0, 4, 0, -1},
    {"Bairro", "@!", 25, nullptr, 6, 14228, 14229, 0, 5, 0, -1},
    {"Cidade", "@!", 25, nullptr, 7, 14230, 14231, 0, 5, 1, -1},
    {"Uf", "", 0, &kUfsForneced, 8, 14232, 14233, 0, 6, 0, -1},
    {"Cep", "99999-999", 0, nullptr, 9, 14234, 14235, 0, 6, 1, -1},
    {"Caixa postal", "@!", 10, nullptr, 10, 14236, 14237, 0, 7, 0, -1},
    {"Fone", "(99)#9999-9999", 14, nullptr, 11, 14238, 14239, 0, 8, 0, -1},
    {"Fax", "(99)#9999-9999", 14, nullptr, 12, 14240, 14241, 0, 8, 1, -1},
    {"Razão social", "@!", 40, nullptr, 2, 14221, 14244, 0, 2, 0, -1},
    {"Tipo de pessoa", "", 0, &kTiposPessoaForneced, 15, 14245, 14246, 0, 0, 1, kBotaoListaForneced},
    {"Celular", "(99)#9999-9999", 14, nullptr, 16, 14247, 14248, 0, 9, 0, -1},
    {"Data fundação", "99/99/9999", 0, nullptr, 17, 14249, 14250, 1, 0, 0, kBotaoCalendario},
    {"Ramo atividade", "@!", 30, nullptr, 18, 14251, 14252, 1, 1, 0, -1},
    {"E-mail", "@a", 50, nullptr, 19, 14253, 14254, 1, 2, 0, -1},
    {"Obs", "", 0, nullptr, 21, 14256, 14257, 1, 4, 0, -1},
    {"Home-page", "", 50, nullptr, 20, 14255, 14258, 1, 3, 0, -1},
};

// The labels of the person type "FÍSICA", over those of the trade name and the registration.
struct RotuloExtra {
    int rotulo, texto, campo;
};
// Each entry adds a second label in the same place as the named field's own label;
// MostraCamposTipoPessoa shows one or the other.
constexpr RotuloExtra kRotulosFisica[] = {{kRotuloNome, 14242, frmForneced::CpNome},
                                          {kRotuloIdentidade, 14243, frmForneced::CpInscricao}};

// The grid view's columns: the company name after the trade name, the person type last.
constexpr int kOrdemGrdBrowseForneced[] = {0, 1,  12, 2,  3,  4,  5,  6,  7,  8,
                                           9, 10, 11, 14, 15, 16, 17, 18, 19, 13};

const ColunaGrade kColunasContatos[] = {
    {"Nome", "Nome", TIPO_TEXTO, "@!", 50, "", "", "", 3600},
    {"Data nascimento", "Data nascimento", TIPO_DATA, "99/99/9999", 0, "", "", "", 1275},
    {"Fone", "Fone", TIPO_TEXTO, "(99)#9999-9999", 14, "", "", "", 1320},
    {"Fax", "Fax", TIPO_TEXTO, "(99)#9999-9999", 14, "", "", "", 1320},
    {"Celular", "Celular", TIPO_TEXTO, "(99)#9999-9999", 14, "", "", "", 1320},
    {"E-mail", "E-mail", TIPO_TEXTO, "@a", 50, "", "", "", 3600},
};

// The pop-up options for saving columns, bars and stripes.
constexpr int kSemSalvarColunasBarrasListras = 7;

} // namespace

frmForneced::frmForneced(QWidget* parent) : ModeloCadastro(parent) {
    setObjectName(QStringLiteral("frmForneced"));
    textoTitulo_ = 14210;
    vgFormID_ = 582;
    vgIdentTab_ = kTabelaForneced;
    vgIndDefault_ = kCodigoForneced;
    vgRepeticao_ = kFalso;
    vgUltimoTabIndex_ = 19;
    abertura_ = AbrePrimeiro;
    chaveContada_ = kCodigoForneced;
    logotipo_ = QStringLiteral("Fornecedores");
    travaPeloCampo_ = true;
    SetVgFiltroEmUso(kVerdadeiro);

    QWidget* painel = CriaPainel0();
    auto* layoutPainel = new QGridLayout(painel);
    layoutPainel->setContentsMargins(0, 0, 0, 0);

    pic3D_ = new QLabel(painel);
    pic3D_->setObjectName(QStringLiteral("pic3D(0)"));
    pic3D_->setFixedSize(PixelsX(kTamanhoPic3D.width()), PixelsY(kTamanhoPic3D.height()));
    pic3D_->setAutoFillBackground(true);
    layoutPainel->addWidget(pic3D_, 0, 0);

    // The three pages are created empty here; their captions are set later in DefineCampos.
    tabs_ = new QTabWidget(painel);
    tabs_->setObjectName(QStringLiteral("Tabs(0)"));
    layoutPainel->addWidget(tabs_, 1, 0);
    layoutPainel->setRowStretch(1, 1);
    std::array<QWidget*, 3> paginas{};
    for (int i = 0; i < 3; ++i) {
        paginas[size_t(i)] = new QWidget;
        tabs_->addTab(paginas[size_t(i)], QString());
    }
    // The first page: who the supplier is, then where to reach them; the second: the rest.
    MolduraCampos identificacao(paginas[0], CarregaResString(kTextoMolduraIdentificacaoForneced));
    MolduraCampos endereco(paginas[0], CarregaResString(kTextoMolduraEnderecoForneced));
    MolduraCampos outros(paginas[1], QString());
    // Tab 1 always goes to `outros`; on tab 0 the row number picks the frame, e.g. CpCpfCnpj (row
    // 3) goes to identification and CpEndereco (row 4) goes to address.
    const auto moldura = [&](const DefinicaoCampoForneced& d) -> MolduraCampos& {
        return d.aba == 1 ? outros : d.linha < kPrimeiraLinhaEndereco ? identificacao : endereco;
    };
    // The fields by row and half, the reading order.
    std::array<int, NumCampos> ordem{};
    for (int i = 0; i < NumCampos; ++i) ordem[size_t(i)] = i;
    // Sorting by (tab, row, half) makes the creation and tab order follow the layout, not the
    // enum. For example CpRazaoSocial (tab 0, row 2) comes right after CpNome (row 1), and
    // CpTipoPessoa (row 0, half 1) right after CpCodigo. Because the sort is stable, equal keys
    // keep their enum order.
    std::stable_sort(ordem.begin(), ordem.end(), [](int a, int b) {
        const DefinicaoCampoForneced &x = kCamposForneced[a], &y = kCamposForneced[b];
        return std::tie(x.aba, x.linha, x.metade) < std::tie(y.aba, y.linha, y.metade);
    });
    QList<QWidget*> tabulacao;
    int linhaAnterior = -1;
    for (int i : ordem) {
        const DefinicaoCampoForneced& d = kCamposForneced[i];
        QWidget* pagina = paginas[size_t(d.aba)];
        QWidget* controle;
        // The notes are the only multi-line control, five lines high with a scroll bar always
        // shown.
        if (i == CpObs) {
            auto* obs = new QPlainTextEdit(pagina);
            obs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            AlturaDeMemo(obs, 5);
            controle = obs;
        } else {
            controle = new QLineEdit(pagina);
        }
        // DefineCampos later finds each control by this txtCp(i) name, so the name must match the
        // field's enum index.
        controle->setObjectName(QStringLiteral("txtCp(%1)").arg(i));
        controle->setProperty("DataField", QString::fromUtf8(d.coluna));
        tabulacao << controle;
        auto* rotulo = new QLabel(pagina);
        rotulo->setObjectName(QStringLiteral("Label(%1)").arg(d.rotulo));
        rotulos_[size_t(d.rotulo)] = rotulo;
        QWidget* titulo = rotulo;
        // CpNome and CpInscricao get a hidden second label. Both labels are stacked in one widget,
        // which becomes the field's title.
        for (const RotuloExtra& extra : kRotulosFisica)
            if (extra.campo == i) {
                auto* r = new QLabel(pagina);
                r->setObjectName(QStringLiteral("Label(%1)").arg(extra.rotulo));
                rotulos_[size_t(extra.rotulo)] = r;
                r->hide();
                titulo = RotulosNoMesmoLugar(pagina, {rotulo, r});
            }
        GBotao* botao = nullptr;
        // A button is made for every field with a controller button, and also for e-mail and home
        // page. Those two get the address picture and the suffix 0, e.g. "bottxtCampo17(0)". The
        // others get the list picture and their button number, which DefineCampos uses to find
        // them again.
        if (d.botao >= 0 || i == CpEmail || i == CpHomePage) {
            botao = new GBotao(pagina);
            botao->setObjectName(QStringLiteral("bottxtCampo%1(%2)").arg(i).arg(d.botao >= 0 ? d.botao : 0));
            botao->SetPicture(GFigura::DeRecurso(d.botao >= 0 ? kFiguraListaForneced : kFiguraEndereco));
            botao->setFixedSize(18, 22);
            botao->ModoExecucao();
        }
        if (i == CpEmail) botaoEmail_ = botao;
        if (i == CpHomePage) botaoPagina_ = botao;
        MolduraCampos& m = moldura(d);
        // A new row starts in the frame each time the row number changes from the field placed
        // before it.
        if (d.linha != linhaAnterior) m.Linha();
        linhaAnterior = d.linha;
        if (i == CpObs) {
            // The notes take a full-width row under their title, with no button.
            m.Campo(titulo, nullptr).Largo(controle);
            continue;
        }
        m.Campo(titulo, controle, {botao});
    }
    // The address under who the supplier is: side by side they are wider than a small screen.
    auto* pagina0 = new QVBoxLayout(paginas[0]);
    pagina0->addWidget(identificacao.Caixa());
    pagina0->addWidget(endereco.Caixa());
    pagina0->addStretch(1);
    auto* pagina1 = new QVBoxLayout(paginas[1]);
    pagina1->addWidget(outros.Caixa());
    OrdemDeTabulacao(tabulacao);
    connect(botaoEmail_, &GBotao::Click, this, [this] { AcionaBotaoCampo(CpEmail); });
    connect(botaoPagina_, &GBotao::Click, this, [this] { AcionaBotaoCampo(CpHomePage); });

    auto* contatos = new GListV;
    contatos->setObjectName(QStringLiteral("Grid(0)"));
    auto* layoutContatos = new QGridLayout(paginas[2]);
    layoutContatos->addWidget(contatos, 0, 0);

    auto* browse = new GListV(this);
    browse->setObjectName(QStringLiteral("grdBrowse"));
    browse->hide();
    DefineGrdBrowse(browse);

    // The panel and the browse grid share one cell; the browse grid starts hidden.
    auto* raiz = new QGridLayout(this);
    raiz->setContentsMargins(40, 4, 4, 4);
    raiz->addWidget(painel, 0, 0);
    raiz->addWidget(browse, 0, 0);
    resize(760, 520);

    // The callback passes only the columns, operation, column and out-parameters on to
    // TrataGradeContatos; the grid index and the other argument are dropped.
    DeclaraGrade(contatos, QStringLiteral("Contatos fornecedor"),
                 [this](int, const QVariantList& c, int op, int, int col, bool& ok, int& saida,
                        QString& msg) { return TrataGradeContatos(c, op, col, ok, saida, msg); });
    CarregaForm();
}

frmForneced::~frmForneced() = default;

void frmForneced::DefineCampos() {
    GDataBase* banco = BancoAplicacao();
    // With no database or no supplier table, the fields are still created with their masks and
    // lists, but no column definitions are applied.
    const GTable* tabela = banco ? banco->Tables().Item(kTabelaForneced) : nullptr;
    for (int i = 0; i < NumCampos; ++i) {
        const DefinicaoCampoForneced& d = kCamposForneced[i];
        auto* controle = findChild<QWidget*>(QStringLiteral("txtCp(%1)").arg(i));
        auto* c = new FormataCampos(this);
        c->SetCtPri(controle);
        if (tabela)
            if (const GColumn* coluna = tabela->Columns().Item(QString::fromUtf8(d.coluna)))
                c->DefineColuna(*coluna);
        c->SetMask(QString::fromUtf8(d.mascara));
        if (d.largura) c->SetMaxLength(d.largura);
        if (d.lista) c->SetListFields(*d.lista);
        // The fields with a value list, the foundation date, the e-mail and the home page get the
        // extra control that CriaCtFdo makes.
        if (d.lista || i == CpFundacao || i == CpEmail || i == CpHomePage) c->CriaCtFdo(i);
        if (d.botao >= 0)
            c->SetCtBot(d.botao, findChild<QWidget*>(QStringLiteral("bottxtCampo%1(%2)").arg(i).arg(d.botao)));
        // The supplier code is locked, not editable and shown on the locked grey background.
        if (i == CpCodigo) {
            c->StuffChar = QStringLiteral("0");
            c->Editable = false;
            c->SetLocked(true);
            c->SetBackColor(kCinzaBloqueado);
        }
        AdicionaCampo(c);
        TextoDoCampo(i, rotulos_[size_t(d.rotulo)], d.textoRotulo, d.textoDica);
    }
    // The extra labels get their text here, because TextoDoCampo is only run for each field's own
    // label.
    for (const RotuloExtra& extra : kRotulosFisica)
        rotulos_[size_t(extra.rotulo)]->setText(CarregaResString(extra.texto));
    for (int i = 0; i < tabs_->count(); ++i)
        tabs_->setTabText(i, CarregaResString(kTextosAbasForneced[i]));
}

void frmForneced::DefineControles() {
    ModeloCadastro::DefineControles();
    GListV* b = grdBrowse();
    GDataBase* banco = BancoAplicacao();
    const GTable* tabela = banco ? banco->Tables().Item(kTabelaForneced) : nullptr;
    // Without the browse grid or the table, the base controls stay as set and no browse columns
    // are added.
    if (!b || !tabela) return;
    b->ClearColumns();
    // A name in the order list with no matching table column is skipped, so the browse grid may
    // show fewer than NumCampos columns.
    for (int n : kOrdemGrdBrowseForneced)
        if (GColumn* coluna = tabela->Columns().Item(QString::fromUtf8(kCamposForneced[n].coluna)))
            b->AddColumn(coluna, txtCampoTab(n));
    if (GListVLista* l = b->Lista()) l->SpecialPopupDisabled(2);
}

void frmForneced::ColunasDaGrade(int, GListV& grade) {
    if (GListVLista* l = grade.Lista()) l->SpecialPopupDisabled(kSemSalvarColunasBarrasListras);
    AdicionaColunas(grade, kColunasContatos);
}

void frmForneced::CarregaVariaveis(int origem) {
    // Origin 1 reads what the screen shows. Any other origin reads the current row, and does
    // nothing when there is none.
    if (origem == 1) {
        for (int i = 0; i < NumCampos; ++i)
            if (FormataCampos* c = txtCampoTab(i)) var_[size_t(i)] = c->ValorDaTela();
        return;
    }
    if (!TemRegistroAtual()) return;
    for (int i = 0; i < NumCampos; ++i) {
        const QString coluna = QString::fromUtf8(kCamposForneced[i].coluna);
        // The foundation date keeps the field's own value; every other column is read as row text.
        var_[size_t(i)] = i == CpFundacao ? vgTb()->FieldValue(coluna) : QVariant(TextoDaLinha(coluna));
    }
}

QString frmForneced::Valida(short& coluna) {
    // The document mask is set from the person type before the screen values are copied into var_.
    AjustaMascaraCpfCnpj();
    CarregaVariaveis(1);
    const Recusa r =
        ValidaFornecedor({var_[CpNome], Texto(CpTipoPessoa), Texto(CpCpfCnpj), var_[CpFundacao]});
    coluna = r.coluna;
    // The failing field takes the focus: its tab comes to the front first.
    if (!r.Aceita() && !vgEmBrowse() && tabs_) tabs_->setCurrentIndex(kCamposForneced[r.coluna - 1].aba);
    return r.mensagem;
}

bool frmForneced::AjustaMascaraCpfCnpj() {
    return zorv::AjustaMascaraCpfCnpj(Txtcpf_cnpj(), Texto(CpTipoPessoa));
}

void frmForneced::AtualizaCampoCpfCnpj() {
    zorv::AtualizaCampoCpfCnpj(*this, Txtcpf_cnpj(), Texto(CpTipoPessoa));
}

// The person type "FÍSICA" names the trade name and registration as name and identity and
// has no company name; the hidden field keeps its value and is saved.
void frmForneced::MostraCamposTipoPessoa() {
    // Labels 1 and 3 belong to the legal person and labels 13 and 14 to the natural person. Label
    // 2 and the company-name control are hidden for "FÍSICA".
    Ignora([this] {
        const bool fisica = Texto(CpTipoPessoa) == clientes::kFisica;
        rotulos_[1]->setVisible(!fisica);
        rotulos_[3]->setVisible(!fisica);
        rotulos_[kRotuloNome]->setVisible(fisica);
        rotulos_[kRotuloIdentidade]->setVisible(fisica);
        rotulos_[2]->setVisible(!fisica);
        if (FormataCampos* c = txtCampoTab(CpRazaoSocial))
            if (QWidget* w = c->CtPriWidget()) w->setVisible(!fisica);
    });
}

void frmForneced::DesenhaNome3D() {
    if (!pic3D_) return;
    Ignora([this] {
        // The picture is always refilled with the label's background colour first, so an empty
        // name clears any previous drawing.
        QPixmap figura(pic3D_->size());
        figura.fill(pic3D_->palette().color(pic3D_->backgroundRole()));
        const QString nome = Texto(CpNome);
        if (!nome.isEmpty()) {
            // The name is drawn onto the pixmap through a report surface; Termina is called before
            // the pixmap is given to the label.
            std::unique_ptr<ReportSurface> saida = ReportSurface::Dispositivo(figura);
            // "Arial Black" 18 points bold on this system.
            saida->Fonte.nome = QStringLiteral("Liberation Sans");
            saida->Fonte.tamanho = 18;
            saida->Fonte.negrito = true;
            saida->Fonte.peso = 700;
            saida->ForeColor = 0x00000000;
            QString atributos = QStringLiteral("3D=A0/B49344/S4210752/T4");
            int exporta = -1, tipo = 0, procura = 0;
            ImprimeItem(nome, 0, -15, atributos, saida.get(), QString(), exporta, tipo, procura);
            saida->Termina();
        }
        pic3D_->setPixmap(figura);
    });
}

void frmForneced::AtualizaExibicao() {
    MostraCamposTipoPessoa();
    AtualizaCampoCpfCnpj();
}

void frmForneced::AtualizaControles() {
    AtualizaCampoCpfCnpj();
}

void frmForneced::Reposition(bool ForceRebind, bool LockGrids) {
    ModeloCadastro::Reposition(ForceRebind, LockGrids);
    // On the first pass only the base repositioning runs; the layout, document field and name are
    // not refreshed.
    if (vgPriVez()) return;
    MostraCamposTipoPessoa();
    AtualizaCampoCpfCnpj();
    DesenhaNome3D();
}

void frmForneced::LigaDesligaAlterar() {
    ModeloCadastro::LigaDesligaAlterar();
    DesenhaNome3D();
    MostraCamposTipoPessoa();
}

void frmForneced::LigaDesligaRepeticao() {
    // Toggles between true and false; any value other than kVerdadeiro becomes kVerdadeiro.
    vgRepeticao_ = vgRepeticao_ == kVerdadeiro ? kFalso : kVerdadeiro;
    DesenhaNome3D();
    MostraCamposTipoPessoa();
    AtualizaCampoCpfCnpj();
    AtualizaBotoesForm(this, vgSituacao());
}

bool frmForneced::CampoTecla(int, QKeyEvent* tecla) {
    // Enter or Return refreshes the layout and document field except while only viewing. Because
    // it returns false, the key still goes on to the field.
    if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && vgSituacao() != SitVendo) {
        MostraCamposTipoPessoa();
        AtualizaCampoCpfCnpj();
    }
    return false;
}

// The name as typed is drawn when its field (or any other) is left.
void frmForneced::CampoSaiu(int) {
    if (vgSituacao() == SitVendo) return;
    // The screen values are copied into var_ first, because the drawing and the person-type layout
    // read var_.
    CarregaVariaveis(1);
    DesenhaNome3D();
    MostraCamposTipoPessoa();
    AtualizaCampoCpfCnpj();
}

void frmForneced::CampoAlterado(int indice) {
    // Only a change to the person type reacts, and never on the first pass.
    if (vgPriVez() || indice != CpTipoPessoa) return;
    MostraCamposTipoPessoa();
    AtualizaCampoCpfCnpj();
    DesenhaNome3D();
}

// Entering the empty foundation date while editing gives it today's date.
void frmForneced::DataFundacaoAoEntrar() {
    if (vgSituacao() == SitVendo || vgPriVez()) return;
    FormataCampos* c = txtCampoTab(CpFundacao);
    // The check drops spaces and the mask's '/' and '_' characters, so "__/__/____" counts as
    // empty and "01/__/____" does not.
    if (!c || !c->Text().trimmed().remove(u'/').remove(u'_').isEmpty()) return;
    Ignora([&] {
        // After the date is set, var_ is reloaded so the refreshes that follow see the new value.
        c->SetValue(QVariant::fromValue(VbDate::DeData(Hoje())));
        CarregaVariaveis(1);
        MostraCamposTipoPessoa();
        AtualizaCampoCpfCnpj();
        DesenhaNome3D();
    });
}

void frmForneced::CampoEntrou(int indice) {
    if (indice == CpFundacao) DataFundacaoAoEntrar();
}

// Only a web page or a mail address goes to the desktop; any other text shows message 73.
void frmForneced::AcionaBotaoCampo(int indice) {
    if (vgPriVez()) return;
    // Each button reads its own field; a nullopt becomes an empty QUrl for AbreEndereco.
    const std::optional<QUrl> url =
        indice == CpEmail ? EnderecoEmail(Texto(CpEmail)) : EnderecoPagina(Texto(CpHomePage));
    AbreEndereco(url.value_or(QUrl()));
}

QString frmForneced::ExecutaCodigo(int codigo, short& coluna) {
    switch (codigo) {
    case ExDesfazGeradosExclusao: {
        // The database of the record's table is used when there is one, otherwise the
        // application's. With neither, an empty string is returned and the deletion is not
        // refused.
        GDataBase* banco = vgTb() ? vgTb()->DataBase() : BancoAplicacao();
        return banco ? RecusaExclusaoFornecedor(*banco, TextoDaLinha(kCodigoForneced)) : QString();
    }
    case ExBloqueiaCampos: {
        // The base locks the fields first, and then the document field is refreshed.
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        AtualizaCampoCpfCnpj();
        return r;
    }
    default:
        return ModeloCadastro::ExecutaCodigo(codigo, coluna);
    }
}

QVariant frmForneced::TrataGradeContatos(const QVariantList& Columns, int op, int Column, bool& ok,
                                         int& errColumn, QString& errorMessage) {
    switch (op) {
    case RETORNO_VALIDATE_DATA: {
        // The row's columns are checked; the flag passed is true only when Column is -1.
        clientes::AplicaRecusa(ValidaContato(Columns, Column == -1), ok, errColumn, errorMessage);
        return {};
    }
    case RETORNO_BEFORE_UPDATE:
        // Before a contact row is written, the supplier's code is stored in it, which ties the
        // contact to this supplier.
        if (GRecordSet* rs = RecordsetDaGrade(0))
            rs->SetFieldValue(kCodigoForneced, TextoDaLinha(kCodigoForneced));
        return {};
    case RETORNO_SQL_DETALHE:
        // The detail query is built from the current supplier's code, so the grid lists only that
        // supplier's contacts.
        return SqlGradeContatos(TextoDaLinha(kCodigoForneced));
    default:
        return {};
    }
}

} // namespace zorv
