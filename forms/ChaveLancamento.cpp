#include "ChaveLancamento.h"

#include <algorithm>
#include <array>

#include "CadastroPrograma.h"
#include "ConexaoAplicacao.h"
#include "GColumn.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GRecordSet.h"
#include "GRecordSetInterno.h"
#include "GTable.h"
#include "LeitorLinhas.h"
#include "RecordsetEscrita.h"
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
        return ProximoSequencialConfirmado(banco, Nome(d.tabelaGerada), Nome(d.colunaChave), d.inicioChave, 1,
                                           {});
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
    return linhas_->PTab(Nome(destino_.indiceLigacao), {chave});
}

bool GravadorLancamento::Existe(const QString& chave) {
    bool existe = false;
    banco_.LeGuardada(banco_.TrataSQL(consultaChave_), {chave}, {TIPO_NUMERICO},
                      [&](LeitorLinhas& l) { existe = l.Proxima().has_value(); });
    return existe;
}

void GravadorLancamento::Esquece() noexcept {
    linhas_->CloseRecordset();
    colunas_.clear();
}

const GColumn* GravadorLancamento::ColunaGerada(const QString& nome) {
    if (const auto it = colunas_.constFind(nome); it != colunas_.cend()) return *it;
    const GTable* t = banco_.Tables().Item(Nome(destino_.tabelaGerada));
    if (!t) return nullptr;
    const GColumn* col = t->Columns().Item(nome);
    if (!col) col = t->Columns().Item(banco_.GetFieldNameShort(nome));
    if (col) colunas_.insert(nome, col);
    return col;
}

void GravadorLancamento::Insere(const ColunasLancamento& colunas) {
    const QString tabela = Nome(destino_.tabelaGerada);
    // Each column as a recordset's new row takes it: it starts Null, an empty text is Null where
    // the column allows it, the last value set stands, and a column is written only when a value
    // set differed from the one before (so the table's default stands for the others).
    struct Coluna {
        const GColumn* col;
        QVariant valor;
        bool alterada;
    };
    // The recordset's own rules for a changed value, so both ways write the same row.
    using recordset_interno::Nulo;
    using recordset_interno::TextoComparavel;
    QList<Coluna> novas;
    novas.reserve(colunas.Valores().size());
    for (const auto& [nome, dado] : colunas.Valores()) {
        const GColumn* col = ColunaGerada(nome);
        if (!col)
            throw GErro(kErroItemNaoEncontrado, QStringLiteral("GravadorLancamento.Grava"),
                        QStringLiteral("O item não existe na coleção: ") + nome);
        const QVariant v = recordset_interno::ValorAtribuido(*col, dado);
        auto it = std::find_if(novas.begin(), novas.end(), [&](const Coluna& c) { return c.col == col; });
        const bool primeira = it == novas.end();
        if (primeira) it = novas.insert(novas.end(), Coluna{col, Nulo(), false});
        if (primeira ? recordset_interno::DifereDoNulo(v) : TextoComparavel(v) != TextoComparavel(it->valor))
            it->alterada = true;
        it->valor = v;
    }
    QList<RecordsetEscrita::Valor> valores;
    valores.reserve(novas.size());
    for (const Coluna& c : novas)
        if (c.alterada)
            valores << RecordsetEscrita::Valor{
                banco_.GetFieldNameShort(c.col->Name()),
                RecordsetEscrita::ValorParaColuna(c.valor, c.col->ColumnType(), false)};
    // Nobody reads the stored row back: where the engine reads it after the insert, it is skipped.
    RecordsetEscrita(banco_, tabela).Insere(valores, false);
}

void GravadorLancamento::Grava(const QString& chave, const std::function<void(ColunasLancamento&)>& preenche,
                               bool origemNova) {
    ColunasLancamento colunas;
    colunas.ReservaEspaco(12);
    if (preenche) preenche(colunas);
    try {
        // The kept SELECT answers whether the key is there; the recordset is opened only on a
        // row to rewrite.
        bool achou = Existe(chave) && Localiza(chave);
        if (achou && origemNova) {
            banco_
                .Execute(QStringLiteral("UPDATE [%1] SET [%2] = Null WHERE [%2] = ?")
                             .arg(Nome(destino_.tabelaGerada), Nome(kColunaCodLan)),
                         {chave})
                .finish();
            achou = false;
        }
        if (achou) {
            linhas_->Edit();
            for (const auto& [nome, dado] : colunas.Valores())
                linhas_->SetFieldValue(nome, dado);
            linhas_->Update();
            return;
        }
        ColunasLancamento nova;
        nova.ReservaEspaco(colunas.Valores().size() + 2);
        nova.SetFieldValue(Nome(kColunaCodLan), chave);
        const bool confirmada = ReservaConfirmada(banco_);
        nova.SetFieldValue(Nome(destino_.colunaChave), Reserva(banco_, destino_, confirmada));
        for (const auto& [nome, dado] : colunas.Valores())
            nova.SetFieldValue(nome, dado);
        Insere(nova);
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
    if (!Existe(chave) || !Localiza(chave)) return false;
    if (desfaz) desfaz(*linhas_);
    linhas_->Delete();
    return true;
}

} // namespace zorv
