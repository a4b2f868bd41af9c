/*
 * Builds and drives the incoming-invoice form on top of ModeloCadastro. MontaControles creates the
 * header fields from kCampos, the two checkboxes, the Gerar button and the items and installments
 * grids, and lays them out in frames. CarregaVariaveis copies the record into v_, either from the
 * screen or from the current row, and most handlers reload it before acting. ExecutaCodigo hooks
 * into the base form's save, delete, new-record and display steps to keep the checkboxes, the
 * supplier's name, the dependent rows and the items' date in step. GeraParcelas hands installment
 * generation to ParcelasNotaEntrada and then redisplays the record.
 */
#include "frmFrm00608.h"

#include <QEvent>
#include <QGridLayout>
#include <QMap>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

#include "ArranjoForm.h"
#include "CaixaMensagem.h"
#include "ConexaoAplicacao.h"
#include "ContasOrdemServico.h"
#include "DBox.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "GColumn.h"
#include "GColumns.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GFigura.h"
#include "GListV.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GTables.h"
#include "ItensNotaEntrada.h"
#include "Numeros.h"
#include "ParcelasNotaEntrada.h"
#include "Recursos.h"
#include "Relogio.h"
#include "LogoLateral.h"
#include "Twips.h"
#include "VbDate.h"

namespace zorv {

namespace {

const QString kTabela = QStringLiteral("Nota de entrada");
const QString kChave = QStringLiteral("Código da entrada");
// Text numbers passed to CarregaResString, except the title, which goes through textoTitulo_.
constexpr int kTextoTitulo = 12360;
constexpr int kTextoMoldura = 12381;
constexpr int kTextoGerar = 12384;
constexpr int kTextoMolduraNota = 19540;
constexpr int kTextoMolduraTotais = 19502;
constexpr int kTextoContaPagaFrm00608 = 13043;
constexpr quint32 kCorCinza = 0xE0E0E0;
// The supplier lookup's query; DefinePesquisaFornecedor captures its last column into the field.
const QString kPesquisaFornecedor = QStringLiteral(
    "SELECT Fornecedores.[Nome fantasia/nome], Fornecedores.[Razão social], Fornecedores.[Cpf ou cnpj], "
    "Fornecedores.[Código do fornecedor] FROM Fornecedores ORDER BY Fornecedores.[Nome fantasia/nome]");

// txtCp number, column ("" for the frame's unbound fields), label and tooltip texts.
struct DefCampo {
    int indice;
    const char* coluna;
    int rotulo;
    int dica;
};
// Each entry's index equals its position in the array, and CarregaVariaveis relies on that when it
// reads kCampos[i].coluna by field index. Entries 7 and 8 have no column, so they are never read
// from the row. Entry 9 has no label and stays hidden.
const DefCampo kCampos[] = {
    {0, "Código da entrada", 12365, 12366}, {1, "Código do fornecedor", 12367, 12368},
    {2, "Nº da nota", 12369, 12370},        {3, "Data", 12371, 12372},
    {4, "Total dos produtos", 12373, 12374}, {5, "Total desconto", 12375, 12376},
    {6, "Total da nota", 12377, 12378},     {7, "", 12382, 0},
    {8, "", 12383, 0},                      {9, "Nome fantasia/nome", 0, 0},
};


QVariant Texto(const QVariant& v) {
    return v.isNull() ? QVariant(QString()) : v;
}

} // namespace

// The base form's settings are filled in first; the table is bound and the form loaded only after
// MontaControles has created every control.
frmFrm00608::frmFrm00608(QWidget* parent) : ModeloCadastro(parent) {
    setObjectName(QStringLiteral("frmFrm00608"));
    vgFormID_ = kFormId;
    vgIdentTab_ = kTabela;
    vgIndDefault_ = kChave;
    vgRepeticao_ = kIndisponivel;
    vgUltimoTabIndex_ = 13;
    textoTitulo_ = kTextoTitulo;
    abertura_ = AbreUltimo;
    chaveContada_ = kChave;
    logotipo_ = QStringLiteral("Nota de Entrada");
    eventosTransacao_ = true;
    MontaControles();
    UsaTabela(kTabela);
    CarregaForm();
}

frmFrm00608::~frmFrm00608() = default;

void frmFrm00608::MontaControles() {
    QWidget* painel = CriaPainel0();
    auto* raiz = new QGridLayout(this);
    // The left margin leaves room for the side logo, whose width is converted from twips to
    // pixels.
    raiz->setContentsMargins(PixelsX(kLarguraLogoLateralTw) + 4, 4, 4, 4);
    raiz->addWidget(painel, 0, 0);
    QMap<int, QWidget*> controles;
    QMap<int, QLabel*> rotulos;

    GDataBase* banco = BancoAplicacao();
    const GTable* tabela = banco ? banco->Tables().Item(kTabela) : nullptr;
    for (const DefCampo& d : kCampos) {
        const QString nomeColuna = QString::fromUtf8(d.coluna);
        // A field with no column, or with no database or table available, gets no DataField and no
        // column definition and stays unbound.
        const GColumn* c = tabela && !nomeColuna.isEmpty() ? tabela->Columns().Item(nomeColuna) : nullptr;
        auto* controle = new QLineEdit(painel);
        controle->setObjectName(QStringLiteral("txtCp(%1)").arg(d.indice));
        if (c) controle->setProperty("DataField", c->Name());
        auto* campo = new FormataCampos(this);
        campo->SetCtPri(controle);
        if (c) campo->DefineColuna(*c);
        // The entry's code, the supplier's code and the invoice number are zero-filled to their
        // masks' widths, on screen and as stored.
        if (d.indice <= 2) campo->StuffChar = QStringLiteral("0");
        switch (d.indice) {
        // The entry's code is read-only.
        case 0:
            campo->Editable = false;
            break;
        // The supplier field lists Fornecedores by name and stores the supplier's code.
        case 1:
            campo->SetSource(QStringLiteral("Fornecedores"));
            campo->SetDataBase(banco);
            campo->SetBoundColumn(QStringLiteral("Código do fornecedor"));
            campo->SetListFields(QStringLiteral("Nome fantasia/nome; Código do fornecedor"));
            campo->SetOrderFields(QStringLiteral("Nome fantasia/nome"));
            break;
        case 3:
            campo->SetMask(QStringLiteral("99/99/9999"));
            break;
        // The three totals are read-only numeric fields shown in grey.
        case 4:
        case 5:
        case 6:
            campo->Editable = false;
            campo->SetDataType(1);
            campo->SetMask(QStringLiteral("9.999.999,99"));
            campo->SetBackColor(kCorCinza);
            break;
        // The payment form lists, shows and stores the description itself.
        case 7:
            campo->SetSource(QStringLiteral("Formas de pagamento"));
            campo->SetDataBase(banco);
            campo->SetBoundColumn(QStringLiteral("Descrição da forma"));
            campo->SetListFields(QStringLiteral("Descrição da forma"));
            campo->SetShowFields(QStringLiteral("Descrição da forma"));
            campo->SetOrderFields(QStringLiteral("Descrição da forma"));
            break;
        case 8:
            campo->SetDataType(1);
            campo->SetMask(QStringLiteral("99"));
            break;
        case 9:
            campo->Editable = false;
            campo->SetMask(QStringLiteral("@!"));
            break;
        default:
            break;
        }
        AdicionaCampo(campo);
        // The supplier-name field is registered so that index 9 can be read, but it gets no label
        // and no place in the layout.
        if (d.indice == 9) {
            controle->hide();
            continue;
        }
        QLabel* rotulo = d.rotulo ? new QLabel(painel) : nullptr;
        if (rotulo) TextoDoCampo(d.indice, rotulo, d.rotulo, d.dica);
        controles[d.indice] = controle;
        rotulos[d.indice] = rotulo;
    }

    for (int i = 0; i < 2; ++i) {
        auto* chk = new QCheckBox(CarregaResString(i == 0 ? 12380 : 12385), painel);
        chk->setObjectName(QStringLiteral("ChkCp(%1)").arg(i));
        chk->installEventFilter(this);
        checks_ << chk;
        connect(chk, &QCheckBox::clicked, this, [this, i] {
            // Clicks are ignored while vgPriVez is nonzero. Only the price checkbox starts an
            // edit; both checkboxes reload v_ and re-evaluate Gerar.
            if (vgPriVez() != 0) return;
            if (i == 0) IniciaAlteracao();
            CarregaVariaveis(1);
            HabilitaGeraParcelas();
        });
    }
    checks_[0]->setToolTip(CarregaResString(12379));

    gerar_ = new GBotao(painel);
    gerar_->setObjectName(QStringLiteral("Botao(0)"));
    gerar_->SetCaption(CarregaResString(kTextoGerar));
    gerar_->SetCaptionAlign(4); // the caption right of the picture
    gerar_->SetCaptionOffset(60);
    gerar_->SetPicture(GFigura::DeRecurso(3865));
    gerar_->SetPictureDisabled(GFigura::DeRecurso(3866));
    connect(gerar_, &GBotao::Click, this, [this] {
        if (vgPriVez() == 0) GeraParcelas();
    });
    // At least 100 by 36 pixels, or larger if the caption and picture need more.
    gerar_->setFixedSize(gerar_->sizeHint().expandedTo(QSize(100, 36)));

    itens_ = new GListV(painel);
    itens_->setObjectName(QStringLiteral("Grid(0)"));
    parcelas_ = new GListV(painel);
    parcelas_->setObjectName(QStringLiteral("Grid(1)"));

    // The note and its supplier, its totals beside; the items; the installments last.
    const auto par = [&](MolduraCampos& m, int i) -> MolduraCampos& { return m.Campo(rotulos[i], controles[i]); };
    MolduraCampos nota(painel, CarregaResString(kTextoMolduraNota));
    par(nota, 0);
    par(nota, 2);
    par(nota, 3);
    par(nota.Linha(), 1);
    nota.Linha().Controle(checks_[0]);
    MolduraCampos totais(painel, CarregaResString(kTextoMolduraTotais));
    par(totais, 4);
    par(totais.Linha(), 5);
    par(totais.Linha(), 6);
    MolduraCampos parcelas(painel, CarregaResString(kTextoMoldura));
    parcelas.Caixa()->setObjectName(QStringLiteral("Frame(0)"));
    par(parcelas, 7);
    par(parcelas.Linha(), 8);
    parcelas.Linha().Controle(checks_[1]);
    parcelas.Linha().Controle(gerar_);
    auto* grade = new QGridLayout(painel);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->addWidget(nota.Caixa(), 0, 0);
    grade->addWidget(totais.Caixa(), 0, 1);
    grade->addWidget(itens_, 1, 0, 1, 2);
    grade->addWidget(parcelas.Caixa(), 2, 0, Qt::AlignTop);
    grade->addWidget(parcelas_, 2, 1);
    grade->setRowStretch(1, 2);
    grade->setRowStretch(2, 1);
    grade->setColumnStretch(1, 1);
    // Tab order follows the on-screen layout rather than the field numbers: code, number, date,
    // then supplier.
    OrdemDeTabulacao({controles[0], controles[2], controles[3], controles[1], checks_[0], itens_, controles[7],
                      controles[8], checks_[1], gerar_, parcelas_});
    // Each grid's operations are routed to the handler for its table, dropping the first argument.
    DeclaraGrade(itens_, QString::fromUtf8(ItensNotaEntrada::kTabela),
                 [this](int, const QVariantList& c, int op, int row, int col, bool& ok, int& saida, QString& msg) {
                     return TrataGradeItensNota(c, op, row, col, ok, saida, msg);
                 });
    DeclaraGrade(parcelas_, QString::fromUtf8(ParcelasNotaEntrada::kTabela),
                 [this](int, const QVariantList& c, int op, int row, int col, bool& ok, int& saida, QString& msg) {
                     return TrataGradePagamentosNota(c, op, row, col, ok, saida, msg);
                 });

    // The hidden browse grid shares the root layout's single cell with the panel.
    auto* browse = new GListV(this);
    browse->setObjectName(QStringLiteral("grdBrowse"));
    browse->hide();
    DefineGrdBrowse(browse);
    raiz->addWidget(browse, 0, 0);
    // The size is given in twips and converted to pixels.
    resize(PixelsX(11400), PixelsY(7800));
}

void frmFrm00608::CarregaVariaveis(int origem) {
    // origem 1 reads the screen's fields; any other value reads the current row, where the unbound
    // fields 7 and 8 give nothing.
    const auto campo = [&](int i) -> QVariant {
        if (origem == 1) {
            FormataCampos* c = txtCampoTab(i);
            return c ? c->ValorDaTela() : QVariant();
        }
        GRecordSet* tb = vgTb();
        const char* coluna = kCampos[i].coluna;
        if (!*coluna || !TemLinhaAtual(tb)) return {};
        return tb->FieldValue(QString::fromUtf8(coluna));
    };
    // With no current row the earlier values stay, so v_ still holds the record loaded before.
    if (origem != 1 && !TemLinhaAtual(vgTb())) return;
    v_.codigo = Texto(campo(0)).toString();
    v_.fornecedor = Texto(campo(1)).toString();
    v_.numero = Texto(campo(2)).toString();
    v_.data = campo(3);
    v_.totalProdutos = campo(4).toDouble();
    v_.totalDesconto = campo(5).toDouble();
    v_.totalNota = campo(6).toDouble();
    v_.nomeFornecedor = Texto(campo(9)).toString();
    // In the row the price flag counts as set when nonzero; ExCamposNoRegistro writes it as -1.
    v_.atualizaPreco = origem == 1 ? checks_[0]->isChecked()
                                   : vgTb()->FieldValue(QStringLiteral("Atualiza preço")).toInt() != 0;
    // The frame's values come from the screen either way.
    v_.formaParcelas = txtCampoTab(7) ? txtCampoTab(7)->Value().toString() : QString();
    // An empty or non-numeric count reads as 0, which keeps Gerar disabled.
    v_.parcelas = txtCampoTab(8) ? txtCampoTab(8)->Value().toInt() : 0;
    v_.primeiraAVista = checks_[1]->isChecked();
}

void frmFrm00608::LocalizaFornecedor() {
    // Reset first, so a missing database, no matching row or a database error all leave the
    // supplier as not found with an empty name.
    fornecedorExiste_ = false;
    nomeFornecedorLocalizado_.clear();
    GDataBase* banco = BancoAplicacao();
    if (!banco) return;
    try {
        QSqlQuery q = banco->Execute(QStringLiteral("SELECT [Nome fantasia/nome] FROM Fornecedores WHERE [Código do "
                                                    "fornecedor] = ?"),
                                     {v_.fornecedor});
        if (!q.next()) return;
        fornecedorExiste_ = true;
        nomeFornecedorLocalizado_ = q.value(0).toString();
    } catch (const GErro&) {
    }
}

QString frmFrm00608::Valida(short& coluna) {
    // Existence is checked before emptiness, so an empty code reports the not-registered message
    // unless some supplier row matches it.
    LocalizaFornecedor();
    if (!fornecedorExiste_) return QStringLiteral("Fornecedores não cadastrado");
    const auto falha = [&](int campo, const char* mensagem) {
        // The column numbers passed here are the field index plus one: 2 for the supplier, 3 for
        // the number, 4 for the date.
        coluna = short(campo);
        return QString::fromUtf8(mensagem);
    };
    if (v_.fornecedor.trimmed().isEmpty()) return falha(2, "Código do fornecedor não pode ser vazio!");
    if (v_.numero.trimmed().isEmpty()) return falha(3, "Nº da nota não pode ser vazio!");
    // A date that is empty or does not convert counts as missing.
    if (Vazio(v_.data) || !DataDoVariant(v_.data)) return falha(4, "Data não pode ser vazio!");
    return {};
}

QVariantList frmFrm00608::ChaveDoRegistro() const {
    // The key is the entry's code as last loaded into v_.
    return {v_.codigo};
}

void frmFrm00608::DefinePesquisaFornecedor() {
    // Set on every entry into the supplier field and on new and shown records, so the lookup query
    // is in place before it opens.
    if (FormataCampos* c = txtCampoTab(1)) {
        c->SetPesqSQLExpression(kPesquisaFornecedor);
        c->SetPesqFieldCapture(QStringLiteral("Fornecedores.[Código do fornecedor]"));
        c->PesqModoAbertura = 2;
    }
}

void frmFrm00608::HabilitaGeraParcelas() {
    // A new invoice is not stored yet: its series would be filed from the invoice shown before.
    // The payment form counts as the field shows it, registered or not: Gerar says when it is not.
    const bool novo = vgSituacao() == SitIncluindo || vgSituacao() == -SitIncluindo;
    const FormataCampos* forma = txtCampoTab(7);
    const bool comForma = forma && !forma->Text().trimmed().isEmpty();
    // Example: editing a stored invoice with a payment form and 3 installments enables Gerar; a
    // count of 0, an empty form or a new invoice disables it.
    if (gerar_) gerar_->setEnabled(!novo && comForma && v_.parcelas != 0);
}

void frmFrm00608::TravaChecks() {
    // The price checkbox is usable only while inserting or when editing is switched on;
    // eventFilter also drops presses aimed at it while it is disabled.
    const bool livre = vgSituacao() == SitIncluindo || vgAlterar() == kVerdadeiro;
    checks_[0]->setEnabled(livre);
}

void frmFrm00608::AtualizaExibicao() {
    // The name field is hidden again on every refresh.
    if (FormataCampos* c = txtCampoTab(9)) c->SetVisible(false);
    HabilitaGeraParcelas();
}

void frmFrm00608::Reposition(bool ForceRebind, bool LockGrids) {
    ModeloCadastro::Reposition(ForceRebind, LockGrids);
    // While viewing, the values come from the stored row; in any other state they come from the
    // screen.
    CarregaVariaveis(vgSituacao() == SitVendo ? 0 : 1);
    AtualizaExibicao();
}

void frmFrm00608::LigaDesligaAlterar() {
    ModeloCadastro::LigaDesligaAlterar();
    TravaChecks();
    AtualizaExibicao();
}

void frmFrm00608::CampoEntrou(int indice) {
    const int s = vgSituacao();
    // Nothing happens while vgPriVez is nonzero. The supplier lookup is set on entry in any state;
    // the defaults are filled in only while inserting or editing.
    if (vgPriVez() != 0) return;
    if (indice == 1) DefinePesquisaFornecedor();
    if (s != SitIncluindo && s != SitAlterando) return;
    FormataCampos* c = txtCampoTab(indice);
    if (!c) return;
    // An empty date gets today's date and a zero count gets 1. Each is passed through
    // CampoAlterado, which starts an edit only for the bound date and refreshes v_ and the display
    // for both.
    if (indice == 3 && Vazio(c->ValorDaTela())) {
        c->SetValue(QVariant::fromValue(VbDate::DeData(Hoje())));
        CampoAlterado(indice);
    } else if (indice == 8 && c->Value().toInt() == 0) {
        c->SetValue(1);
        CampoAlterado(indice);
    }
}

void frmFrm00608::CampoSaiu(int indice) {
    CarregaVariaveis(1);
    LocalizaFornecedor();
    AtualizaExibicao();
    // Leaving the payment form or the installment count redisplays the record with the grids
    // locked.
    if (indice == 7 || indice == 8) Reposition(false, true);
}

void frmFrm00608::CampoAlterado(int indice) {
    if (vgPriVez() != 0) return;
    FormataCampos* c = txtCampoTab(indice);
    // Only bound fields start an edit; the frame's unbound fields 7 and 8 just refresh v_.
    if (c && !c->DataField().isEmpty()) IniciaAlteracao();
    CarregaVariaveis(1);
    if (indice == 1 || indice == 7) LocalizaFornecedor();
    AtualizaExibicao();
}

bool frmFrm00608::eventFilter(QObject* objeto, QEvent* evento) {
    // checks_.value(0) gives null on an empty list, so the comparison fails instead of indexing
    // out of range.
    if ((evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::KeyPress) &&
        objeto == checks_.value(0) && !checks_[0]->isEnabled()) {
        return true;
    }
    return ModeloCadastro::eventFilter(objeto, evento);
}

void frmFrm00608::GeraParcelas() {
    GDataBase* banco = BancoAplicacao();
    if (!banco) return;
    // A payment form that ConfereLinha rejects stops generation before anything is written.
    if (FormataCampos* forma = txtCampoTab(7); forma && !forma->ConfereLinha()) return;
    CarregaVariaveis(1);
    try {
        // A non-empty answer is a refusal, shown as a warning without redisplaying; database
        // errors are shown under their own label.
        const QString recusa = ParcelasNotaEntrada(*banco).GeraParcelas(TextoDaLinha(kChave), v_.formaParcelas,
                                                                        v_.parcelas, v_.primeiraAVista);
        if (!recusa.isEmpty()) {
            CaixaMensagem(recusa, CAIXA_EXCLAMACAO);
            return;
        }
    } catch (const GErro& e) {
        MostraErro(e, QStringLiteral("FRM_0002F9"));
        return;
    }
    // A forced rebind, so the grids reload what was just generated.
    Reposition(true, true);
}

void frmFrm00608::AposCommit() {
    // Only after an edit of a stored invoice; the saved invoice stays saved whatever happens here.
    if (situacaoAntesDoSave_ != SitAlterando && situacaoAntesDoSave_ != -SitAlterando) return;
    // Reset to viewing, so a later commit with no new save start does not repeat the date update.
    situacaoAntesDoSave_ = SitVendo;
    CarregaVariaveis(0);
    LocalizaFornecedor();
    GDataBase* banco = BancoAplicacao();
    if (!banco) return;
    try {
        // The items take the invoice's date as it stands in the row just reloaded.
        ItensNotaEntrada(*banco).AtualizaDataItens(v_.codigo, v_.data);
    } catch (const GErro& e) {
        MostraErro(e, QStringLiteral("AtualizaDataItens"));
    }
}

QString frmFrm00608::ExecutaCodigo(int codigo, short& coluna) {
    GDataBase* banco = BancoAplicacao();
    switch (codigo) {
    case ExValida:
        // The state the save starts from decides whether the items follow a new date afterwards.
        situacaoAntesDoSave_ = vgSituacao();
        return ModeloCadastro::ExecutaCodigo(codigo, coluna);
    case ExDesfazGeradosExclusao: {
        CarregaVariaveis(0);
        LocalizaFornecedor();
        // Items first, then installments; a refused row (a paid payable) stops the whole delete.
        for (GListV* g : {itens_, parcelas_}) {
            // DBox's error number is cleared before each grid's delete, so only an error raised by
            // that delete is caught.
            DBox::Instancia().NumErro(0);
            g->DeleteRecords(true, false);
            if (DBox::Instancia().NumErro() != 0)
                throw GErro(DBox::Instancia().NumErro(), objectName(), DBox::Instancia().Description);
            const QString tabela = g == itens_ ? QString::fromUtf8(ItensNotaEntrada::kTabela)
                                               : QString::fromUtf8(ParcelasNotaEntrada::kTabela);
            // Rows still present after the delete mean some were refused; the whole delete then
            // fails with the paid-payable text.
            QSqlQuery q = banco->Execute(QStringLiteral("SELECT Count(*) FROM [%1] WHERE [Código da entrada] = ?").arg(tabela),
                                         {v_.codigo});
            if (q.next() && q.value(0).toLongLong() > 0)
                throw GErro(3201, objectName(), CarregaResString(kTextoContaPagaFrm00608));
        }
        return {};
    }
    case ExGeraDependentes: {
        CarregaVariaveis(0);
        LocalizaFornecedor();
        GRecordSet* tb = vgTb();
        // The current row is written directly to store the supplier name found just above, which
        // is empty when no supplier matched.
        RecordsetProprio(tb);
        tb->Edit();
        tb->SetFieldValue(QStringLiteral("Nome fantasia/nome"), nomeFornecedorLocalizado_);
        tb->Update();
        return {};
    }
    case ExDesfazGerados:
        // Records the state as a save does, so AposCommit can tell whether an edit came before.
        situacaoAntesDoSave_ = vgSituacao();
        CarregaVariaveis(0);
        LocalizaFornecedor();
        return {};
    case ExNovoRegistro: {
        const short priVez = PriVezNaEntrada();
        // The defaults apply only when priVez is 0: price update checked, one installment, first
        // installment not flagged as primeiraAVista.
        if (priVez == 0) {
            checks_[0]->setChecked(true);
            if (FormataCampos* c = txtCampoTab(8)) c->SetValue(1);
            checks_[1]->setChecked(false);
        }
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        // The same defaults are applied again after the base step, then loaded into v_ along with
        // the supplier lookup.
        if (priVez == 0) {
            checks_[0]->setChecked(true);
            if (FormataCampos* c = txtCampoTab(8)) c->SetValue(1);
            CarregaVariaveis(1);
            LocalizaFornecedor();
            DefinePesquisaFornecedor();
        }
        situacaoAntesDoSave_ = vgSituacao();
        TravaChecks();
        AtualizaExibicao();
        return r;
    }
    case ExMostraRegistro: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        // The price checkbox follows the stored flag only when there is a current row; the
        // installments checkbox is always cleared on display.
        if (TemLinhaAtual(vgTb())) checks_[0]->setChecked(vgTb()->FieldValue(QStringLiteral("Atualiza preço")).toInt() != 0);
        checks_[1]->setChecked(false);
        DefinePesquisaFornecedor();
        AtualizaExibicao();
        return r;
    }
    case ExCamposNoRegistro: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        // Stores the checkbox as -1 when checked and 0 otherwise, after the base step has filled
        // the other columns.
        if (GRecordSet* tb = vgTb()) tb->SetFieldValue(QStringLiteral("Atualiza preço"), checks_[0]->isChecked() ? -1 : 0);
        return r;
    }
    case ExAposCommit:
        AposCommit();
        return {};
    case ExBloqueiaCampos: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        // After the base form locks its fields, the price checkbox and the Gerar button are
        // re-evaluated against the new state.
        TravaChecks();
        HabilitaGeraParcelas();
        return r;
    }
    default:
        return ModeloCadastro::ExecutaCodigo(codigo, coluna);
    }
}

} // namespace zorv
