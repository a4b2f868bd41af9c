/*
 * A record form for manual stock movements, configured by a TipoAvulso that supplies the form id,
 * table, index and first text resource. It builds six fields from kDefCampos and reads them into
 * v_: from the screen with mode 1, otherwise from the current record. Valida checks v_, and on the
 * skeleton's generated-record steps MovimentoAvulso applies or undoes the movement, using the line
 * read back from the recordset. The hidden description field is kept in step with the part code by
 * PosicionaPeca, which looks the part up by its code.
 */
#include "frmMovimentoAvulso.h"

#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include "ArranjoForm.h"
#include "ChaveLancamento.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "FormataCampos.h"
#include "GColumn.h"
#include "GColumns.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GListV.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GTables.h"
#include "LiteralSQL.h"
#include "Numeros.h"
#include "Recursos.h"
#include "Relogio.h"
#include "TipoColuna.h"
#include "VbDate.h"

namespace zorv {

namespace {

// Column, label offset and tooltip offset from the form's first text (-1: no label).
struct DefCampoMovimentoAvulso {
    const char* coluna;
    int rotulo;
    int dica;
};
// Entry i defines field i, and textos and titulos are filled in that same order. For example,
// "Descrição" has no label, and its tooltip is text textoPrimeiro + 4.
constexpr DefCampoMovimentoAvulso kDefCampos[frmMovimentoAvulso::kCampos] = {
    {"Data", 0, 1},       {"Código da peça", 2, 3}, {"Descrição", -1, 4},
    {"Quantidade", 5, 6}, {"Motivo", 7, 8},         {"Usuário", 9, 10},
};
constexpr quint32 kCinza = 0x00E0E0E0;

const QString kTipoPeca = QStringLiteral("PEÇA");

} // namespace

frmMovimentoAvulso::frmMovimentoAvulso(const TipoAvulso& tipo, QWidget* parent)
    : ModeloCadastro(parent), tipo_(tipo) {
    // The form id is zero-padded to five digits; for example, id 7 gives "frmFrm00007".
    setObjectName(QStringLiteral("frmFrm%1").arg(tipo.formID, 5, 10, QLatin1Char('0')));
    vgFormID_ = tipo.formID;
    vgIdentTab_ = QString::fromUtf8(tipo.tabela);
    vgIndDefault_ = QString::fromUtf8(tipo.indice);
    vgUltimoTabIndex_ = 4;
    textoTitulo_ = tipo.textoTitulo;
    // "Id" is the key whose value the skeleton reserves on insert and which ChaveReservadaValor
    // returns.
    chaveContada_ = QStringLiteral("Id");
    QWidget* painel = CriaPainel0();
    // The recordset comes before the grid view: a grid view given an unopened recordset
    // would open it with no statement.
    SetVgTb(std::make_unique<GRecordSet>());
    auto* browse = new GListV(this);
    browse->setObjectName(QStringLiteral("grdBrowse"));
    browse->hide();
    DefineGrdBrowse(browse);
    auto* raiz = new QGridLayout(this);
    raiz->addWidget(painel, 0, 0);
    // The panel and the browse grid share cell 0,0; the grid starts hidden, so the panel shows.
    raiz->addWidget(browse, 0, 0);
    resize(520, 260);
    CarregaForm();
}

frmMovimentoAvulso::~frmMovimentoAvulso() = default;

// The recordset's own database is preferred, with the application database as the fallback.
// Callers get a reference or GErro 3704, never a null pointer.
GDataBase& frmMovimentoAvulso::Banco() const {
    GDataBase* b = vgTb() ? vgTb()->DataBase() : nullptr;
    if (!b) b = BancoAplicacao();
    if (!b) throw GErro(3704, objectName(), QStringLiteral("Sem conexão com o banco de dados."));
    return *b;
}

void frmMovimentoAvulso::DefineCampos() {
    QWidget* painel = Painel0();
    QList<QWidget*> textos;
    QList<QLabel*> titulos;
    GDataBase* banco = BancoAplicacao();
    // tabela is null when there is no database or the table is unknown; the fields then keep their
    // default column settings.
    const GTable* tabela = banco ? banco->Tables().Item(vgIdentTab_) : nullptr;
    int rotulos = 0;
    for (int i = 0; i < kCampos; ++i) {
        const DefCampoMovimentoAvulso& d = kDefCampos[i];
        auto* texto = new QLineEdit(painel);
        texto->setObjectName(QStringLiteral("txtCp(%1)").arg(i));
        texto->setProperty("DataField", QString::fromUtf8(d.coluna));
        auto* campo = new FormataCampos(this);
        campo->SetCtPri(texto);
        if (const GColumn* coluna = tabela ? tabela->Columns().Item(QString::fromUtf8(d.coluna)) : nullptr)
            campo->DefineColuna(*coluna);
        QLabel* rotulo = nullptr;
        if (d.rotulo >= 0) {
            rotulo = new QLabel(painel);
            // Label numbers count only the labels created. Since the description has none,
            // Label(0) to Label(4) belong to fields 0, 1, 3, 4 and 5.
            rotulo->setObjectName(QStringLiteral("Label(%1)").arg(rotulos++));
            campo->SetCtTit(rotulo);
        }
        textos << texto;
        titulos << rotulo;
        AdicionaCampo(campo);
        // Text ids are offsets from textoPrimeiro. For field 1, the label is textoPrimeiro + 2 and
        // the tooltip textoPrimeiro + 3. A field without a label passes 0 as its label id.
        TextoDoCampo(i, rotulo, d.rotulo >= 0 ? tipo_.textoPrimeiro + d.rotulo : 0, tipo_.textoPrimeiro + d.dica);
    }
    FormataCampos* data = txtCampoTab(CampoData);
    data->SetDataType(TIPO_DATA);
    QPushButton* calendario = BotaoDeCampo(painel, QStringLiteral("bottxtCampo0(0)"), BotaoCampoCalculadora, true);
    data->SetCtBot(0, calendario);

    FormataCampos* peca = txtCampoTab(CampoPeca);
    peca->StuffChar = QStringLiteral("0");
    peca->SetSource(QString::fromUtf8(Estoque::kTabela));
    peca->SetBoundColumn(QStringLiteral("Código da peça"));
    peca->SetListFields(QStringLiteral("Descrição; Código da peça"));
    peca->SetOrderFields(QStringLiteral("Código da peça"));
    peca->PesqModoAbertura = 2;
    peca->SetPesqFieldCapture(QStringLiteral("[Peças ou serviços].[Código da peça]"));
    QPushButton* procura = BotaoDeCampo(painel, QStringLiteral("bottxtCampo1(1)"), BotaoCampoProcura);
    QPushButton* lista = BotaoDeCampo(painel, QStringLiteral("bottxtCampo1(2)"), BotaoCampoLista);
    peca->SetCtBot(1, procura);
    peca->SetCtBot(2, lista);

    // Description and user are display-only: locked, not editable and grey whether focused or not.
    for (int i : {int(CampoDescricao), int(CampoUsuario)}) {
        FormataCampos* c = txtCampoTab(i);
        c->Editable = false;
        c->SetLocked(true);
        c->SetColorNoFocus(kCinza);
        c->SetBackColor(kCinza);
    }
    txtCampoTab(CampoQuantidade)->SetAlignment(1);

    // One frame in the order of entry; the part's description beside its code.
    MolduraCampos movimento(painel, QString());
    movimento.Campo(titulos[CampoData], textos[CampoData], {calendario});
    // Linha() starts a new row. The description is placed on the part's row, without a title.
    movimento.Linha().Campo(titulos[CampoPeca], textos[CampoPeca], {procura, lista});
    movimento.Campo(nullptr, textos[CampoDescricao]);
    for (int i : {int(CampoQuantidade), int(CampoMotivo), int(CampoUsuario)})
        movimento.Linha().Campo(titulos[i], textos[i]);
    auto* grade = new QVBoxLayout(painel);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->addWidget(movimento.Caixa());
    grade->addStretch(1);
    OrdemDeTabulacao({textos[CampoData], textos[CampoPeca], textos[CampoDescricao], textos[CampoQuantidade],
                      textos[CampoMotivo], textos[CampoUsuario]});
    EscondeDescricao();
}

// Mode 1 reads the screen fields. Any other mode reads the current record and leaves v_ unchanged
// when there is none. A GErro is swallowed, keeping whatever was read before it.
void frmMovimentoAvulso::CarregaVariaveis(int modo) {
    try {
        if (modo == 1) {
            // The Id comes from the current record when viewing or editing, and from the reserved
            // key when inserting. With no current record outside an insert, it keeps its old
            // value.
            if (vgSituacao() != SitIncluindo && vgTb() && !vgTb()->Bof() && !vgTb()->Eof())
                v_.id = vgTb()->FieldValue(QStringLiteral("Id"));
            else if (vgSituacao() == SitIncluindo)
                v_.id = ChaveReservadaValor();
            v_.data = txtCampoTab(CampoData)->Value();
            // The list shows the description; the value is the bound code.
            v_.peca = txtCampoTab(CampoPeca)->Value().toString().trimmed();
            v_.descricao = txtCampoTab(CampoDescricao)->Text();
            v_.quantidade = QuantidadeDe(txtCampoTab(CampoQuantidade)->Value());
            v_.motivo = txtCampoTab(CampoMotivo)->Text();
            v_.usuario = txtCampoTab(CampoUsuario)->Text();
            return;
        }
        GRecordSet* tb = vgTb();
        if (!tb || tb->Bof() || tb->Eof()) return;
        const auto texto = [&](const char* c) { return tb->FieldValue(QString::fromUtf8(c)).toString(); };
        v_.id = tb->FieldValue(QStringLiteral("Id"));
        v_.data = tb->FieldValue(QStringLiteral("Data"));
        v_.peca = texto("Código da peça");
        v_.descricao = texto("Descrição");
        v_.quantidade = QuantidadeDe(tb->FieldValue(QStringLiteral("Quantidade")));
        v_.motivo = texto("Motivo");
        v_.usuario = texto("Usuário");
    } catch (const GErro&) {
    }
}

bool frmMovimentoAvulso::PosicionaPeca() {
    // The old state is cleared first, so an empty code or an unknown part never leaves the
    // previous description behind.
    pecaAchada_ = false;
    descricaoPeca_.clear();
    if (v_.peca.isEmpty()) return false;
    // The code is passed as a bound parameter. Only the first matching row is read.
    QSqlQuery q = Banco().Execute(
        QStringLiteral("SELECT [Descrição] FROM [Peças ou serviços] WHERE [Código da peça] = ?"), {v_.peca});
    if (q.next()) {
        pecaAchada_ = true;
        descricaoPeca_ = q.value(0).toString();
    }
    return pecaAchada_;
}

void frmMovimentoAvulso::FiltraPecas() {
    FormataCampos* peca = txtCampoTab(CampoPeca);
    // The list filter and the lookup statement both keep only rows whose Tipo is PEÇA; the lookup
    // is sorted by description.
    peca->SetFilter(QStringLiteral("Tipo = ") + LiteralTexto(kTipoPeca));
    peca->SetPesqSQLExpression(
        QStringLiteral("SELECT [Peças ou serviços].[Código de barras], [Peças ou serviços].Descrição, "
                       "[Peças ou serviços].[Código da peça], [Peças ou serviços].Grupo, "
                       "[Peças ou serviços].[Estoque atual] FROM [Peças ou serviços] "
                       "WHERE ([Peças ou serviços].Tipo = ") +
        LiteralTexto(kTipoPeca) + QStringLiteral(") ORDER BY [Peças ou serviços].Descrição"));
}

void frmMovimentoAvulso::EscondeDescricao() {
    if (FormataCampos* c = txtCampoTab(CampoDescricao)) c->SetVisible(false);
}

LinhaAvulsa frmMovimentoAvulso::LinhaGravada() {
    // The line is read from the current recordset row, not from v_, so it is built from the stored
    // values; vgTb() must be set.
    GRecordSet& tb = *vgTb();
    LinhaAvulsa l;
    l.intLan = IntLanDaLinha(tb).toLongLong();
    l.id = tb.FieldValue(QStringLiteral("Id"));
    l.data = tb.FieldValue(QStringLiteral("Data"));
    l.peca = tb.FieldValue(QStringLiteral("Código da peça")).toString();
    l.quantidade = QuantidadeDe(tb.FieldValue(QStringLiteral("Quantidade")));
    l.motivo = tb.FieldValue(QStringLiteral("Motivo")).toString();
    return l;
}

// Checks run in order and the first failure wins. coluna stays -1 for an unknown part; otherwise
// it names the offending field, for example 1 for an empty or invalid date. An empty part code
// already fails the first check, because PosicionaPeca returns false without querying.
QString frmMovimentoAvulso::Valida(short& coluna) {
    QString msg;
    coluna = -1;
    if (!PosicionaPeca()) {
        msg = QStringLiteral("Peças ou serviços não cadastrado");
    } else if (Vazio(v_.data) || !IsDate(txtCampoTab(CampoData)->Text())) {
        msg = QStringLiteral("Data não pode ser vazio!");
        coluna = 1;
    } else if (v_.peca.isEmpty()) {
        msg = QStringLiteral("Código da peça não pode ser vazio!");
        coluna = 2;
    } else if (v_.quantidade <= Quantidade()) {
        msg = QStringLiteral("Quantidade inválido!");
        coluna = 4;
    } else if (v_.motivo.trimmed().isEmpty()) {
        msg = QStringLiteral("Motivo não pode ser vazio!");
        coluna = 5;
    }
    return msg;
}

QVariantList frmMovimentoAvulso::ChaveDoRegistro() const {
    return {v_.id};
}

QString frmMovimentoAvulso::ExecutaCodigo(int codigo, short& coluna) {
    // incluindo is taken before any skeleton call, so every case sees the situation as it was on
    // entry.
    const bool incluindo = vgSituacao() == SitIncluindo;
    switch (codigo) {
    case ExNovoRegistro: {
        // The skeleton clears the fields and reserves the Id (the counted key, in no field).
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        // Defaults are set only when PriVezNaEntrada() is 0. The user field gets the logged-in
        // user (errors ignored), then the values are reread, the part is looked up and the list is
        // filtered.
        if (PriVezNaEntrada() == 0) {
            GuardaPriVez guarda(*this);
            try {
                txtCampoTab(CampoUsuario)->SetValue(ctx().UsuarioLogado);
            } catch (const GErro&) {
            }
            CarregaVariaveis(1);
            PosicionaPeca();
            FiltraPecas();
        }
        // On insert, v_.id is set to the key the skeleton has just reserved.
        if (incluindo) v_.id = ChaveReservadaValor();
        return r;
    }
    case ExMostraRegistro: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        PosicionaPeca();
        FiltraPecas();
        EscondeDescricao();
        return r;
    }
    case ExCamposNoRegistro: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        // Because no field carries the Id, the reserved key is written into the record here.
        if (incluindo) vgTb()->SetFieldValue(QStringLiteral("Id"), ChaveReservadaValor());
        // The stored description comes from the part table, not from the hidden field; it is
        // written only when the part is found.
        if (PosicionaPeca()) vgTb()->SetFieldValue(QStringLiteral("Descrição"), descricaoPeca_);
        return r;
    }
    case ExDesfazGerados:
        // Both undo steps go through Desfaz with the line as stored: false here, true in the
        // deletion case. Aplica's returned text becomes v_.descricao.
        MovimentoAvulso(Banco(), tipo_).Desfaz(LinhaGravada(), false);
        return {};
    case ExGeraDependentes:
        v_.descricao = MovimentoAvulso(Banco(), tipo_).Aplica(LinhaGravada(), incluindo);
        return {};
    case ExDesfazGeradosExclusao:
        MovimentoAvulso(Banco(), tipo_).Desfaz(LinhaGravada(), true);
        return {};
    default:
        return ModeloCadastro::ExecutaCodigo(codigo, coluna);
    }
}

void frmMovimentoAvulso::Reposition(bool ForceRebind, bool LockGrids) {
    ModeloCadastro::Reposition(ForceRebind, LockGrids);
    // Every refresh path ends with EscondeDescricao, so the description field stays hidden.
    EscondeDescricao();
}

bool frmMovimentoAvulso::CampoTecla(int, QKeyEvent* tecla) {
    // Return outside viewing mode repeats the part lookup with the current v_.peca.
    if (tecla->key() == Qt::Key_Return && vgSituacao() != SitVendo) {
        PosicionaPeca();
        EscondeDescricao();
    }
    return false;
}

void frmMovimentoAvulso::CampoSaiu(int) {
    // Leaving a field while viewing changes nothing. Otherwise the screen values are reread before
    // the lookup.
    if (vgSituacao() == SitVendo) return;
    CarregaVariaveis(1);
    PosicionaPeca();
    EscondeDescricao();
}

void frmMovimentoAvulso::CampoAlterado(int indice) {
    // Only a change to the part field triggers a new lookup.
    if (indice != CampoPeca) return;
    PosicionaPeca();
    EscondeDescricao();
}

void frmMovimentoAvulso::CampoEntrou(int indice) {
    if (vgPriVez() != kFalso) return;
    const bool editando = vgSituacao() == SitIncluindo || vgSituacao() == SitAlterando;
    FormataCampos* data = txtCampoTab(CampoData);
    // Entering an empty date while inserting or editing fills in today's date, then rereads the
    // values so v_.data holds it.
    if (indice == CampoData && editando && data->Text().trimmed().isEmpty()) {
        data->SetValue(QVariant::fromValue(VbDate::DeData(Hoje())));
        CarregaVariaveis(1);
        PosicionaPeca();
        EscondeDescricao();
    } else if (indice == CampoPeca) {
        FiltraPecas();
    }
}

} // namespace zorv
