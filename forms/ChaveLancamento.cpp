#include "ChaveLancamento.h"

#include <array>

#include "CadastroPrograma.h"
#include "ConexaoAplicacao.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GRecordSet.h"
#include "LeitorLinhas.h"
#include "Sequencial.h"
#include "ServicosCadastro.h"
#include "Textos.h"
#include "TipoColuna.h"

namespace zorv {

namespace {

constexpr long kErroItemNaoEncontrado = 3265;

const std::array<DestinoLancamento, 7>& Destinos() {
    static const std::array<DestinoLancamento, 7> tabela{{
        {OrigemEstoqueInicial, "Peças ou serviços", "Movimentação do estoque", "Cod~lan A61A1349", "Id", 0},
        {OrigemItemOS, "Itens da os", "Movimentação do estoque", "Cod~lan A61A1349", "Id", 0},
        {OrigemPagamentoOS, "Pagamentos", "Contas a receber", "Cod~lan F5C26697", "Código conta receber",
         QString()},
        {OrigemItemNota, "Itens da nota de entrada", "Movimentação do estoque", "Cod~lan A61A1349", "Id", 0},
        {OrigemParcelaNota, "Pagamentos da entrada", "Contas a pagar", "Cod~lan 9B556D74", "Código conta pagar",
         QString()},
        {OrigemEntradaAvulsa, "Entradas avulsas", "Movimentação do estoque", "Cod~lan A61A1349", "Id", 0},
        {OrigemSaidaAvulsa, "Saídas avulsas", "Movimentação do estoque", "Cod~lan A61A1349", "Id", 0},
    }};
    return tabela;
}

QString Nome(const char* texto) {
    return QString::fromUtf8(texto);
}

// Whether the row's key is reserved and counted saved in one step: only inside the caller's
// transaction (which stores the row with it) and through the program's own counters on this
// database; counters a test set keep their two calls.
bool ReservaConfirmada(GDataBase& banco) {
    if (banco.TransactionCount() <= 0) return false;
    const ServicosCadastro* s = Cadastro();
    return !s || (s == &CadastroDoPrograma() && BancoAplicacao() == &banco);
}

// The counters of the program when it has set them, else those of the database itself.
QVariant Reserva(GDataBase& banco, const DestinoLancamento& d, bool confirmada) {
    if (confirmada)
        return ProximoSequencialConfirmado(banco, Nome(d.tabelaGerada), Nome(d.colunaChave), d.inicioChave, 1, {});
    if (ServicosCadastro* s = Cadastro())
        return s->ProximoSequencial(Nome(d.tabelaGerada), Nome(d.colunaChave), d.inicioChave, 1, {});
    return ProximoSequencial(banco, Nome(d.tabelaGerada), Nome(d.colunaChave), d.inicioChave, 1, {});
}

void Confirma(GDataBase& banco, const DestinoLancamento& d) {
    if (ServicosCadastro* s = Cadastro())
        s->ConfirmaSequencial(Nome(d.tabelaGerada), Nome(d.colunaChave), {});
    else
        ConfirmaSequencial(banco, Nome(d.tabelaGerada), Nome(d.colunaChave), {});
}

} // namespace

const DestinoLancamento& Destino(int origem) {
    for (const DestinoLancamento& d : Destinos())
        if (d.origem == origem) return d;
    throw GErro(kErroItemNaoEncontrado, QStringLiteral("ChaveLancamento"),
                QStringLiteral("Origem de lançamento desconhecida: %1").arg(origem));
}

QString ChaveLancamento(const QVariant& origem, const QVariant& intLan) {
    return PreencheEsquerda(origem, 3, QStringLiteral("0")) + u'-' + PreencheEsquerda(intLan, 8, QStringLiteral("0")) +
           QStringLiteral("-001-000");
}

QVariant IntLanDaLinha(GRecordSet& origem) {
    return origem.FieldValue(Nome(kColunaIntLan));
}

GravadorLancamento::GravadorLancamento(GDataBase& banco, int origem)
    : banco_(banco), destino_(zorv::Destino(origem)), linhas_(std::make_unique<GRecordSet>()),
      consultaChave_(QStringLiteral("SELECT 1 FROM [%1] WHERE [%2] = ?")
                         .arg(Nome(destino_.tabelaGerada), Nome(kColunaCodLan))) {
    linhas_->SetDataBase(&banco_);
    linhas_->SetSource(Nome(destino_.tabelaGerada));
    QObject::connect(&banco_, &GDataBase::BeforeCloseConnection, &vigia_, [this] { Esquece(); });
    QObject::connect(&banco_, &GDataBase::AntesDeTrocarEsquema, &vigia_, [this](GTables*) { Esquece(); });
}

GravadorLancamento::~GravadorLancamento() = default;

bool GravadorLancamento::Localiza(const QString& chave) {
    // Closed first, so the seek reads the table as it is now and not the rows of the last one.
    linhas_->CloseRecordset();
    mantido_ = false;
    const bool achou = linhas_->PTab(Nome(destino_.indiceLigacao), {chave});
    mantido_ = true;
    return achou;
}

bool GravadorLancamento::Mantido() {
    GBdTrans* t = banco_.BdTrans();
    if (t != trans_) {
        // Another connection (or none): what was open belongs to the old one.
        Esquece();
        if (trans_) QObject::disconnect(trans_.data(), nullptr, &vigia_, nullptr);
        trans_ = t;
        // A rollback may take back rows the recordset holds: it is opened again at the next
        // call. Not closed here: a savepoint's rollback inside a call (a counter's wait) comes
        // while the recordset holds the row being written.
        if (t) QObject::connect(t, &GBdTrans::AfterRollBackTrans, &vigia_, [this] { mantido_ = false; });
    }
    return mantido_ && linhas_->state() != 0;
}

bool GravadorLancamento::Existe(const QString& chave) {
    bool existe = false;
    banco_.LeGuardada(banco_.TrataSQL(consultaChave_), {chave}, {TIPO_NUMERICO},
                      [&](LeitorLinhas& l) { existe = l.Proxima().has_value(); });
    return existe;
}

void GravadorLancamento::Esquece() noexcept {
    mantido_ = false;
    linhas_->CloseRecordset();
}

void GravadorLancamento::Grava(const QString& chave, const std::function<void(GRecordSet&)>& preenche,
                               bool origemNova) {
    try {
        // A key the table does not hold is added to the recordset already open: opening it on
        // the key would only find nothing.
        bool achou = Mantido() && !Existe(chave) ? false : Localiza(chave);
        if (achou && origemNova) {
            banco_
                .Execute(QStringLiteral("UPDATE [%1] SET [%2] = Null WHERE [%2] = ?")
                             .arg(Nome(destino_.tabelaGerada), Nome(kColunaCodLan)),
                         {chave})
                .finish();
            achou = Localiza(chave);
        }
        if (achou) {
            linhas_->Edit();
            if (preenche) preenche(*linhas_);
            linhas_->Update();
            return;
        }
        linhas_->AddNew();
        linhas_->SetFieldValue(Nome(kColunaCodLan), chave);
        const bool confirmada = ReservaConfirmada(banco_);
        linhas_->SetFieldValue(Nome(destino_.colunaChave), Reserva(banco_, destino_, confirmada));
        if (preenche) preenche(*linhas_);
        linhas_->Update();
        if (!confirmada) Confirma(banco_, destino_);
    } catch (...) {
        // The pending edit goes with the failure; the caller's transaction undoes the rest.
        try {
            linhas_->CancelUpdate();
        } catch (const GErro&) {
        }
        Esquece();
        throw;
    }
}

bool GravadorLancamento::Exclui(const QString& chave, const std::function<void(GRecordSet&)>& desfaz) {
    if ((Mantido() && !Existe(chave)) || !Localiza(chave)) return false;
    if (desfaz) desfaz(*linhas_);
    linhas_->Delete();
    return true;
}

} // namespace zorv
