/*
 * Implements a cursor over the rows of one statement on a GDataBase. Opening rewrites the SQL,
 * runs it, maps each result field to a schema column and prepares a writer keyed by the primary or
 * a unique index. Rows go into a store in batches, read by a zero-interval timer step or as
 * navigation reaches them, while the view (store indices) is filtered and sorted locally. The
 * recordset follows its database's close, schema-swap, destruction and transaction signals, so
 * pending reads finish or are dropped before the connection or model changes. Positions run from
 * -1 (before the first row) to the view size (past the last).
 */
#include "GRecordSet.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>
#include <atomic>
#include <mutex>

#include "ClausulasSQL.h"
#include "ConexaoAplicacao.h"
#include "DicionarioColunas.h"
#include "ErrosBanco.h"
#include "GBdTrans.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "GRecordSetInterno.h"
#include "GTable.h"
#include "GTables.h"
#include "LeitorLinhas.h"
#include "LeituraRestrita.h"
#include "MotorBanco.h"
#include "Numeros.h"
#include "OrigemCampos.h"
#include "RecordsetFormatador.h"
#include "RecordsetNotificacao.h"
#include "RecordsetOrdem.h"
#include "Textos.h"
#include "VbDate.h"

namespace zorv {

using namespace recordset_interno;

namespace {

// The largest view let go, kept for the next open: a long view grown anew takes fresh memory
// from the system a page at a time, at every walk.
constexpr size_t kVisaoGuardada = size_t(1) << 20;
// A view shorter than this is left to the allocator.
constexpr size_t kVisaoCurta = 4096;

// The one spare view buffer shared by every recordset; the mutex serialises the swaps in and out
// of it.
struct VisaoGuardada {
    std::mutex trava;
    std::vector<int> linhas;
};

VisaoGuardada& Guardada() {
    // Never destroyed: recordsets of static objects may close after it.
    static auto* guardada = new VisaoGuardada;
    return *guardada;
}

// Offers a closing view's buffer to the spare. Only a capacity above 4096 and at most 1 << 20
// entries, and larger than the spare's, is swapped in. The view is emptied either way, and after a
// swap it holds the old spare's buffer.
void GuardaVisao(std::vector<int>& visao) noexcept {
    if (visao.capacity() > kVisaoCurta && visao.capacity() <= kVisaoGuardada) {
        VisaoGuardada& g = Guardada();
        const std::lock_guard<std::mutex> trava(g.trava);
        if (visao.capacity() > g.linhas.capacity()) g.linhas.swap(visao);
    }
    visao.clear();
}

// A long view about to grow moves into the kept one when that has more room: a short result
// never holds it.
void CresceVisao(std::vector<int>& visao, size_t mais) {
    // Example: a view of 5000 rows with no room left, asking for 100 more, takes the spare only if
    // the spare's capacity is at least 5100. The rows are copied into the spare, the two swap, and
    // the spare keeps the old buffer, emptied.
    if (visao.size() < kVisaoCurta || visao.capacity() - visao.size() >= mais) return;
    VisaoGuardada& g = Guardada();
    const std::lock_guard<std::mutex> trava(g.trava);
    if (g.linhas.capacity() < visao.size() + mais) return;
    g.linhas.assign(visao.begin(), visao.end());
    g.linhas.swap(visao);
    g.linhas.clear();
}

} // namespace

// A field handle holds only its recordset and position, so reads and writes go through the
// recordset and follow its current row.
QVariant RecordsetCampo::Value() const {
    return rs_->FieldValue(posicao_);
}
void RecordsetCampo::SetValue(const QVariant& valor) const {
    rs_->SetFieldValue(posicao_, valor);
}

// The fetch step is a single-shot timer with no interval: each start queues one PassoBusca for the
// event loop's next pass, and PassoBusca restarts it while rows remain.
GRecordSet::GRecordSet(QObject* parent) : QObject(parent) {
    passo_.setSingleShot(true);
    passo_.setInterval(0);
    connect(&passo_, &QTimer::timeout, this, &GRecordSet::PassoBusca);
}

GRecordSet::~GRecordSet() {
    CloseRecordset();
}

// Binds the application's database on first use. A recordset whose database was destroyed raises
// instead of rebinding, until SetDataBase is called again.
GDataBase& GRecordSet::Banco() {
    if (!banco_) {
        if (bancoPerdido_)
            throw GErro(kErroObjetoFechado, QStringLiteral("GRecordSet"),
                        QStringLiteral("O banco de dados do recordset foi fechado e descartado."));
        GDataBase* b = BancoAplicacao();
        if (!b)
            throw GErro(91, QStringLiteral("GRecordSet"),
                        QStringLiteral("Objeto não definido: o recordset não tem banco de dados."));
        SetDataBase(b);
    }
    return *banco_;
}

GDataBase* GRecordSet::DataBase() const {
    return banco_.data();
}

void GRecordSet::SetDataBase(GDataBase* banco) {
    Silencia();
    // The close, schema and destroyed signals are reconnected only when the database changes or
    // was lost, so setting the same one twice does not connect them twice.
    if (banco != banco_ || bancoPerdido_) {
        disconnect(avisoFechamento_);
        disconnect(avisoEsquema_);
        disconnect(avisoPerda_);
        if (banco) {
            avisoFechamento_ =
                connect(banco, &GDataBase::BeforeCloseConnection, this, &GRecordSet::AoFecharConexao);
            avisoEsquema_ = connect(banco, &GDataBase::AntesDeTrocarEsquema, this, &GRecordSet::AoTrocarEsquema);
            avisoPerda_ = connect(banco, &QObject::destroyed, this, &GRecordSet::AoPerderBanco);
        }
    }
    banco_ = banco;
    bancoPerdido_ = false;
    Escuta();
}

// Attaches to the database's current transaction source, and returns early when already attached
// to it. The before-events first finish any pending fetch, then re-emit.
void GRecordSet::Escuta() {
    GBdTrans* t = banco_ ? banco_->BdTrans() : nullptr;
    if (t == trans_.data() && t) return;
    Silencia();
    if (!t) return;
    trans_ = t;
    connect(t, &GBdTrans::BeforeBeginTrans, this, [this] {
        AntesDeTransacao();
        emit BeforeBeginTrans();
    });
    connect(t, &GBdTrans::BeforeCommitTrans, this, [this] {
        AntesDeTransacao();
        emit BeforeCommitTrans();
    });
    connect(t, &GBdTrans::BeforeRollBackTrans, this, [this] {
        AntesDeTransacao();
        emit BeforeRollBackTrans();
    });
    connect(t, &GBdTrans::AfterBeginTrans, this, &GRecordSet::AoIniciar);
    connect(t, &GBdTrans::AfterCommitTrans, this, &GRecordSet::AoConfirmar);
    connect(t, &GBdTrans::AfterRollBackTrans, this, &GRecordSet::AoDesfazer);
}

void GRecordSet::Silencia() {
    if (trans_) disconnect(trans_.data(), nullptr, this, nullptr);
    trans_.clear();
}

// An exact name lookup comes first. The slower scan compares each schema table's shortened name
// without regard to case.
GTable* GRecordSet::TabelaEsquema(const QString& nome) const {
    if (!banco_ || nome.isEmpty()) return nullptr;
    if (GTable* t = banco_->Tables().Item(nome)) return t;
    // The engine may give a name shortened as the creation shortened it.
    for (GTable* t : banco_->Tables())
        if (banco_->GetFieldNameShort(t->Name()).compare(nome, Qt::CaseInsensitive) == 0) return t;
    return nullptr;
}

// ---- Query properties ----------------------------------------------------------------------

void GRecordSet::SetSource(const QString& source) {
    // A failure to bind a database is swallowed: the source is still recorded, just with no schema
    // table.
    try {
        Banco();
    } catch (const GErro&) {
    }
    source_ = source;
    // The FROM clause, with square brackets and double quotes removed and trimmed, is looked up as
    // a schema table.
    const QString nome =
        RetiraCaracteres(ClausulaSQL(source, SQL_FROM), QStringLiteral("[]\""), -1).trimmed();
    GTable* t = TabelaEsquema(nome);
    // The aliasing shared_ptr with an empty owner borrows the schema table without owning it. A
    // use_count() of 0 is how AoTrocarEsquema recognises such a borrowed table.
    SetTable(t ? std::shared_ptr<GTable>(std::shared_ptr<GTable>(), t) : nullptr);
    cacheBusca_.clear();
    sourceDefinido_ = true;
    noMatch_ = true;
}

// Any error gives the empty text, which OpenRecordSet then refuses as a recordset with no
// statement.
QString GRecordSet::NewSource() {
    try {
        return Banco().TrataSQL(source_, selectColumns_, top_, where_, orderBy_);
    } catch (const GErro&) {
        return QString();
    }
}

void GRecordSet::SetOrderBy(const QString& v) {
    orderBy_ = NormalizaOrdem(v);
}
void GRecordSet::SetExternalOrderBy(const QString& v) {
    externalOrderBy_ = NormalizaOrdem(v);
}

qint32 GRecordSet::RealCursorType() const {
    // Types 1, 2 and 4 report as 2; any other value, -1 included, reports as 0.
    return cursorType_ == 1 || cursorType_ == 2 || cursorType_ == 4 ? 2 : 0;
}

int GRecordSet::state() const {
    if (!dados_) return 0;
    // 0 when closed. 9 while a type-4 recordset still holds its statement. 1 otherwise.
    return consulta_ && cursorType_ == 4 ? 9 : 1;
}

void GRecordSet::AddRelation(const QString& vgTableName, const QString& vgFieldCapture,
                             const QString& vgListFields, const QString& vgOrder,
                             const QString& vgComboFilter, const QString& vgRelation) {
    // Each relation is kept as one text of six '|'-separated parts in the order given, for
    // MontaSQLRelacoes.
    relacoes_ << QStringList{vgTableName, vgFieldCapture, vgListFields, vgOrder, vgComboFilter, vgRelation}
                     .join(u'|');
}

// ---- Opening -------------------------------------------------------------------------------

void GRecordSet::OpenRecordSet() {
    QString sql;
    // An empty statement makes the open use the recordset's source, with key insertion on.
    OpenRecordSet(sql, nullptr, false, true, false);
}

void GRecordSet::GaranteAberto() {
    if (!dados_) OpenRecordSet();
}

void GRecordSet::ExigeAberto(const char* origem) const {
    if (!dados_)
        throw GErro(kErroObjetoFechado, QLatin1String(origem),
                    QStringLiteral("A operação não é permitida com o recordset fechado."));
}

void GRecordSet::OpenRecordSet(QString& vgSQL, GDataBase* vgDatBas, bool vgFromDataBase, bool vgInsertKey,
                               bool vgForceOpen) {
    if (vgDatBas) SetDataBase(vgDatBas);
    GDataBase& banco = Banco();
    bool trocaSource = false;
    // A statement given by the caller is rewritten with the recordset's clauses and becomes the
    // new source on success. With vgFromDataBase the statement is used as given, and it replaces
    // the source only when ptab_ is false.
    if (!vgFromDataBase) {
        if (!vgSQL.isEmpty()) {
            vgSQL = banco.TrataSQL(vgSQL, selectColumns_, top_, where_, orderBy_);
            trocaSource = true;
        } else {
            vgSQL = NewSource();
        }
    } else {
        trocaSource = !ptab_;
    }
    if (vgSQL.trimmed().isEmpty())
        throw GErro(kErroArgumento, QStringLiteral("GRecordSet.OpenRecordSet"),
                    QStringLiteral("O recordset não tem instrução nem tabela de origem."));

    Abertura a;
    a.from = ClausulaSQL(vgSQL, SQL_FROM, true);
    // A statement LinhasDaTabela does not accept opens read-only. Only a writable one with
    // relations and a FROM asks for models.
    a.somenteLeitura = !LinhasDaTabela(vgSQL);
    a.querModelos = !a.from.isEmpty() && !relacoes_.isEmpty() && !a.somenteLeitura;
    if (!a.somenteLeitura && vgInsertKey && !vgFromDataBase) {
        // LocalizaChave may add key columns to the statement, listed in ColunasAdicionadas and
        // hidden later by PassaCampos, so that a row can be found again for writing.
        a.chave = LocalizaChave(vgSQL, index_, banco);
        vgSQL = a.chave.Sql;
    }
    a.posicoes = PosicoesCamposTabela(vgSQL, banco);
    if (!relacoes_.isEmpty()) vgSQL = MontaSQLRelacoes(vgSQL, relacoes_, banco);
    // True when the select list, with TOP removed, is just "*". Executa then reuses the schema
    // table as the model.
    a.todasDaTabela = RetiraTop(ClausulaSQL(vgSQL, SQL_SELECT, true)) == QLatin1String("*");
    if (!externalWhere_.isEmpty() || !externalOrderBy_.isEmpty() || externalTop_ > 0) {
        // A plain SELECT without relations is first wrapped as the derived table TGR, so the
        // external WHERE, ORDER BY and TOP apply to its result.
        if (relacoes_.isEmpty() &&
            Maiusculas(SemQuebras(vgSQL).trimmed()).startsWith(QLatin1String("SELECT ")))
            vgSQL = QStringLiteral("SELECT * FROM (") + vgSQL + QStringLiteral(") AS TGR");
        vgSQL = banco.TrataSQL(vgSQL, QString(), externalTop_, externalWhere_, externalOrderBy_);
    }

    const QVariantList valores = valoresAbertura_;
    // The same rewritten statement with the same bound values and no force keeps the rows already
    // fetched.
    if (dados_ && rsSource_ == vgSQL && valores == valoresRsSource_ && !vgForceOpen) {
        // The same statement: only back to the first row.
        atualExcluida_ = false;
        if (!visao_.empty()) pos_ = 0;
        Escuta();
        return;
    }

    CloseRecordset();
    // Unset settings take their defaults here: cursor type -1 or 1 becomes 2, lock type 2, options
    // 1, update criteria 2.
    if (cursorType_ == -1 || cursorType_ == 1) cursorType_ = 2;
    if (lockType_ == -1) lockType_ = 2;
    if (options_ == -1) options_ = 1;
    if (updateCriteria_ == -1) updateCriteria_ = 2;
    // A failed run leaves the recordset closed and lets the error through; the source is replaced
    // only after success.
    try {
        Executa(vgSQL, valores, a);
    } catch (...) {
        CloseRecordset();
        throw;
    }
    if (trocaSource) {
        source_ = vgSQL;
        cacheBusca_.clear();
    }
    AtualizaNoMatch();
    Escuta();
    emit Opened();
}

// Runs the already rewritten statement natively, through the restricted reader when one is set,
// else on the database. Then it rebuilds the field map, the writer and the row reader. How the
// remaining rows arrive depends on the cursor type, the reader and the sort.
void GRecordSet::Executa(const QString& sql, const QVariantList& valores, const Abertura& a) {
    GDataBase& banco = Banco();
    auto q = std::make_unique<QSqlQuery>(leitura_ ? leitura_->Le(sql, valores)
                                                  : banco.Execute(sql, valores, true));
    rsSource_ = sql;
    valoresRsSource_ = valores;
    sourceDefinido_ = true;
    abertura_ = a;
    erroBusca_.reset();
    // A new store each time: a clone that shares the old one keeps it.
    dados_ = std::make_shared<RecordsetDados>();

    // The FROM text names a schema table, or the recordset has no table of its own.
    GTable* tabelaFrom = TabelaEsquema(NomeDoFrom(a.from));
    const QString from = tabelaFrom ? tabelaFrom->Name() : QString();
    // Rows merged or drawn from several statements are shown, never written back.
    const QString escrita = a.somenteLeitura ? QString() : from;
    temModelos_ = a.querModelos && !from.isEmpty();
    // A new model is built unless the statement selects "*" from a schema table, which is then
    // borrowed as the model.
    const bool novoModelo = !(a.todasDaTabela && tabelaFrom);
    if (!novoModelo) SetTable(std::shared_ptr<GTable>(std::shared_ptr<GTable>(), tabelaFrom));
    colunasAdicionadas_ = a.chave.ColunasAdicionadas;
    PassaCampos(*q, from, escrita, a.posicoes, novoModelo);
    indiceChave_ = a.chave.Indice;
    colunasChave_ = a.chave.Colunas;
    chaveEditada_.clear();
    PreparaEscritor(escrita);

    // The reader converts cells by the store's field types, which PassaCampos has just set.
    leitor_ = std::make_unique<LeitorLinhas>(*q, banco.MotorDoBanco(), dados_->Tipos());
    consulta_ = std::move(q);
    // Held while rows are still to be read, so that the connection's driver outlives them
    // even when the database is closed meanwhile.
    conexaoBusca_ = leitura_ ? leitura_->Conexao() : banco.Connection();
    buscados_ = 0;
    pos_ = 0;
    atualExcluida_ = false;
    filtro_ = FiltroRecordset();
    filtroTexto_.clear();
    ordemAtiva_.clear();
    // Type 4 reads one batch now. A failure that already ended the statement raises at once;
    // otherwise the rest comes in through the timer steps.
    if (cursorType_ == 4) {
        asyncComplete_ = false;
        notificouFim_ = false;
        BuscaLote(kLote);
        if (!consulta_ && erroBusca_) {
            const GErro e = *erroBusca_;
            erroBusca_.reset();
            throw e;
        }
        // Registered as pending, so CompletaBuscasDoBanco can finish it before another statement
        // runs on the same database.
        if (consulta_) ComBuscaPendente().push_back(this);
        passo_.start();
    } else if (!leitura_ && sort_.isEmpty()) {
        // Past the first rows, the rows come in as the walk reaches them, read while still in
        // the cache. Any other statement on the connection lets the rest in first
        // (CompletaBuscasDoBanco), and so does the event loop: the rows stay those of the
        // open, and no statement is left running while the program waits.
        asyncComplete_ = true;
        BuscaLote(kLoteCaminhada);
        if (consulta_) {
            ComBuscaPendente().push_back(this);
            // With no event dispatcher on this thread the timer is not started, and the rest waits
            // for navigation or another statement.
            if (QAbstractEventDispatcher::instance()) passo_.start();
        } else {
            CompletaBusca(); // raises a failure of the first rows, as a whole fetch does
        }
    } else {
        // With a restricted reader or a sort, every row is read before the open returns.
        CompletaBusca();
        asyncComplete_ = true;
    }
    // A sort needs every row: the view is rebuilt in sort order after the full read.
    if (!sort_.isEmpty() && cursorType_ != 1) {
        CompletaBusca();
        ordemAtiva_ = sort_;
        RefazVisao(false);
    }
}

// Maps each result field to a schema table and column: the engine's origin first (exact name, then
// shortened name), else the FROM table when the field's mark is in `posicoes`. A mapped field
// takes the column's type and auto-number flag; an unmapped one takes the driver field's type.
void GRecordSet::PassaCampos(const QSqlQuery& q, const QString& from, const QString& escrita,
                             const QString& posicoes, bool novoModelo) {
    GDataBase& banco = Banco();
    const QSqlRecord rec = q.record();
    const QVector<OrigemCampo> origens = OrigemCampos(q, banco);
    std::shared_ptr<GTable> modelo;
    if (novoModelo) modelo = std::make_shared<GTable>(&banco, from, from, false, false, 0);
    QStringList nomes;
    for (int i = 0; i < rec.count(); ++i)
        nomes << rec.fieldName(i);

    dados_->Campos.resize(rec.count());
    for (int i = 0; i < rec.count(); ++i) {
        CampoRecordset& c = dados_->Campos[i];
        c.Nome = rec.fieldName(i);
        const OrigemCampo& o = origens.at(i);
        GTable* tb = TabelaEsquema(o.Tabela);
        GColumn* coluna = nullptr;
        if (tb && !o.Coluna.isEmpty()) {
            coluna = tb->Columns().Item(o.Coluna);
            if (!coluna)
                for (GColumn* x : tb->Columns())
                    if (banco.GetFieldNameShort(x->Name()).compare(o.Coluna, Qt::CaseInsensitive) == 0)
                        coluna = x;
        }
        // Without an origin from the engine, a field named like a selected column of the FROM
        // table comes from it.
        const QString marca = QLatin1Char('|') + QString::number(i + 1) + QLatin1Char('-') +
                              Maiusculas(c.Nome) + QLatin1Char('|');
        if (!coluna && o.Coluna.isEmpty() && !from.isEmpty() &&
            (o.Tabela.isEmpty() || o.Tabela.compare(from, Qt::CaseInsensitive) == 0) &&
            posicoes.contains(marca)) {
            tb = TabelaEsquema(from);
            coluna = tb ? tb->Columns().Item(c.Nome) : nullptr;
        }
        if (tb && coluna) {
            c.TabelaBase = tb->Name();
            c.ColunaBase = coluna->Name();
            c.Tipo = coluna->ColumnType();
            c.AutoNumerado = coluna->SeqInterno();
        } else {
            c.Tipo = TipoDoCampo(rec.field(i));
        }
        // Updatable only when the field maps to a column of the write table and is neither an
        // image nor auto-numbered. A read-only open has an empty write table, so no field is.
        const bool atualizavel = !c.ColunaBase.isEmpty() && !escrita.isEmpty() &&
                                 c.TabelaBase.compare(escrita, Qt::CaseInsensitive) == 0 &&
                                 c.Tipo != TIPO_IMAGEM && !c.AutoNumerado;
        // A borrowed schema table already has its columns: no model column is built.
        if (!novoModelo) continue;

        DadosColuna d;
        d.Name = c.Nome;
        // The column's title is used only when the field is not renamed; an aliased field shows
        // its own name.
        d.Title = coluna && c.ColunaBase.compare(c.Nome, Qt::CaseInsensitive) == 0 ? coluna->Title() : c.Nome;
        d.Tipo = c.Tipo;
        d.Size = rec.field(i).length() > 0 ? rec.field(i).length() : 0;
        d.QDecimal = qint16(qMax(0, rec.field(i).precision()));
        d.System = coluna ? coluna->System() : false;
        const QString expressao = ExpressaoSelect(rsSource_, i, nomes);
        const QString curto = Maiusculas(c.Nome);
        // A field added by the key lookup is hidden whether named bare or qualified: an added "ID"
        // hides both "ID" and "T.ID", compared after Maiusculas.
        d.Hidden = colunasAdicionadas_.contains(curto) ||
                   std::any_of(colunasAdicionadas_.cbegin(), colunasAdicionadas_.cend(),
                               [&](const QString& a) { return curto.endsWith(QLatin1Char('.') + a); });
        d.UpdatableColumn = atualizavel;
        d.NameFilter = expressao;
        if (coluna) {
            d.Mask = coluna->Mask();
            d.Size = coluna->Size();
            d.QDecimal = coluna->QDecimal();
        } else if (const GColumn* dic = DicionarioColunas().Item(d.Title)) {
            const bool oculta = d.Hidden;
            d = dic->Dados();
            d.Name = c.Nome;
            d.Hidden = d.Hidden || oculta;
            d.UpdatableColumn = atualizavel;
            d.NameFilter = expressao;
        }
        modelo->Columns().Add(d);
    }
    dados_->IndexaCampos();
    if (novoModelo) SetTable(modelo);
    MapeiaColunas();
}

namespace {

// One count for every recordset, so that a reader moved to another recordset sees a change too.
quint64 ProximaGeracaoColunas() {
    static std::atomic<quint64> geracao{0};
    return ++geracao;
}

} // namespace

// Caches, for each model column, its field index in the store (-1 when absent), and bumps the
// generation so readers holding old lookups see a change.
void GRecordSet::MapeiaColunas() {
    geracaoColunas_ = ProximaGeracaoColunas();
    EsqueceNomesLidos();
    campoDaColuna_.clear();
    if (table_ && dados_)
        for (const GColumn* col : table_->Columns())
            campoDaColuna_.insert(col, dados_->IndiceCampo(col->Name()));
}

void GRecordSet::PreparaEscritor(const QString& from) {
    tabelaEscrita_ = from;
    escrita_.reset();
    chaveEscrita_.clear();
    const int n = int(dados_->Campos.size());
    // campoGravavel_ marks the fields that map to a column of the write table. With no schema
    // table the writer stays empty, so Gravavel is false unless models exist.
    campoGravavel_.fill(false, n);
    GTable* tabela = TabelaEsquema(from);
    if (!tabela) return;
    for (int i = 0; i < n; ++i) {
        const CampoRecordset& c = dados_->Campos.at(i);
        campoGravavel_[i] = !c.ColunaBase.isEmpty() && c.TabelaBase.compare(from, Qt::CaseInsensitive) == 0;
    }
    // The primary key first, then the unique indexes, whichever the fields hold whole.
    for (int tipo : {int(INDICE_PRIMARIO), int(INDICE_UNICO)}) {
        for (const GIndex* indice : tabela->Indexes()) {
            if (indice->IndexType() != tipo) continue;
            QVector<ColunaChave> chave;
            for (const GColumn* col : indice->Columns()) {
                int campo = -1;
                for (int i = 0; i < n && campo < 0; ++i)
                    if (campoGravavel_[i] &&
                        dados_->Campos[i].ColunaBase.compare(col->Name(), Qt::CaseInsensitive) == 0)
                        campo = i;
                // An index with a column the fields lack is skipped whole, never used in part.
                if (campo < 0) {
                    chave.clear();
                    break;
                }
                chave << ColunaChave{dados_->Campos[campo].ColunaBase, campo, dados_->Campos[campo].Tipo};
            }
            if (!chave.isEmpty()) {
                chaveEscrita_ = chave;
                break;
            }
        }
        if (!chaveEscrita_.isEmpty()) break;
    }
    escrita_ = std::make_unique<RecordsetEscrita>(Banco(), from);
}

// ---- Fetching ------------------------------------------------------------------------------

bool GRecordSet::BuscaLote(int quantidade) {
    if (!consulta_) return false;
    const MotorBanco& motor = Banco().MotorDoBanco();
    CresceVisao(visao_, size_t(quantidade));
    for (int k = 0; k < quantidade; ++k) {
        if (!leitor_->Avanca()) {
            const QSqlError e = leitor_->Erro();
            leitor_.reset();
            consulta_->finish();
            consulta_.reset();
            conexaoBusca_ = QSqlDatabase();
            TiraPendente(this);
            if (e.type() != QSqlError::NoError)
                erroBusca_ = ErroDoBanco(e, motor.Tipo(), QStringLiteral("GRecordSet.Fetch"));
            return false;
        }
        // Rows fetched here go straight into the view, past any filter or sort.
        visao_.push_back(dados_->Adiciona(leitor_->Toma()));
        ++buscados_;
    }
    posicaoNaVisao_.clear();
    return true;
}

void GRecordSet::CompletaBusca() {
    // Reads until the statement ends. Its failure raises when this call was still reading, or
    // always for cursor types other than 4. A type 4 then reports FetchComplete.
    const bool buscava = consulta_ != nullptr;
    while (BuscaLote(kLote)) {
    }
    if (buscava) posicaoNaVisao_.clear();
    // A walk's fetch ended meanwhile by another statement or the event loop kept its failure
    // for the walk, which meets it here.
    if (erroBusca_ && (buscava || cursorType_ != 4)) {
        const GErro e = *erroBusca_;
        erroBusca_.reset();
        throw e;
    }
    if (cursorType_ == 4 && !asyncComplete_) FinalizaFetch();
}

// The form of CompletaBusca that never raises, for signal handlers: its failure is kept for the
// next CompletaBusca or GaranteLinha to raise.
void GRecordSet::TerminaBusca() noexcept {
    try {
        CompletaBusca();
    } catch (const GErro& e) {
        erroBusca_ = e;
    } catch (...) {
        erroBusca_ = GErro(kErroArgumento, QStringLiteral("GRecordSet.Fetch"),
                           QStringLiteral("A leitura das linhas falhou."));
    }
}

void GRecordSet::CompletaBuscasDoBanco(GDataBase* banco) {
    if (ComBuscaPendente().empty()) return;
    // Iterates a copy, since TerminaBusca takes each recordset off the pending list as it
    // finishes.
    const std::vector<GRecordSet*> lista = ComBuscaPendente();
    for (GRecordSet* rs : lista)
        if (rs->banco_ == banco) rs->TerminaBusca();
}

// With a form attached, the form is called and anything it throws is swallowed; otherwise the
// recordset's own signal is emitted.
void GRecordSet::Notifica(void (RecordsetNotificacao::*doForm)(qint32), void (GRecordSet::*sinal)(qint32),
                          qint32 n) {
    if (!form_) {
        emit(this->*sinal)(n);
        return;
    }
    try {
        (form_->*doForm)(n);
    } catch (...) {
    }
}

void GRecordSet::PassoBusca() {
    if (cursorType_ != 4) {
        // A walk's rows left when the events run: read now, in one go.
        TerminaBusca();
        return;
    }
    if (consulta_) {
        // Batches follow one another for a slice of time before the owner is told (and the
        // window repaints): a result the driver already holds comes in a few steps, not dozens.
        QElapsedTimer fatia;
        fatia.start();
        // Batches continue until the statement ends or kFatiaBuscaMs has passed, then the progress
        // goes out once with the count fetched.
        while (BuscaLote(kLote) && fatia.elapsed() < kFatiaBuscaMs) {
        }
        Notifica(&RecordsetNotificacao::FetchProgress, &GRecordSet::FetchProgress, buscados_);
        if (consulta_) {
            passo_.start();
            return;
        }
    }
    FinalizaFetch();
}

// Reports completion once. The walk path sets asyncComplete_ itself, so only a type-4 fetch ever
// sends FetchComplete.
void GRecordSet::FinalizaFetch() {
    if (asyncComplete_) return;
    asyncComplete_ = true;
    if (notificouFim_) return;
    notificouFim_ = true;
    Notifica(&RecordsetNotificacao::FetchComplete, &GRecordSet::FetchComplete, qint32(visao_.size()));
}

void GRecordSet::AntesDeTransacao() {
    // A statement still being read must not straddle a transaction boundary (a rollback
    // would cut it short on SQLite).
    TerminaBusca();
}

void GRecordSet::AoFecharConexao() {
    // Rows still to come are read before the connection closes, then the statement and its
    // connection are let go.
    if (dados_) TerminaBusca();
    SoltaBusca();
}

void GRecordSet::AoPerderBanco() noexcept {
    // Called while the database is being destroyed: its tables, columns and connection are
    // gone, so everything pointing into them is dropped without being looked at.
    CloseRecordset();
    SetTable(nullptr);
    cacheBusca_.clear();
    trans_.clear();
    status_ = 1;
    noMatch_ = true;
    temModelos_ = false;
    indiceChave_.clear();
    chaveEscrita_.clear();
    chaveEditada_.clear();
    // From now on Banco raises until a database is set again.
    bancoPerdido_ = true;
}

void GRecordSet::AoTrocarEsquema(GTables* novas) {
    // The rows still to come are read under the model they were opened with.
    if (dados_) TerminaBusca();
    cacheBusca_.clear();
    // Only a table borrowed from the schema (a shared pointer that owns nothing) goes with it;
    // a model of the recordset's own stays.
    if (!table_ || table_.use_count() != 0) return;
    // The new schema's table of the same name is borrowed; with none, the recordset has no model.
    GTable* nova = novas ? novas->Item(table_->Name()) : nullptr;
    SetTable(nova ? std::shared_ptr<GTable>(std::shared_ptr<GTable>(), nova) : nullptr);
    MapeiaColunas();
}

// Stops the timer and releases the reader before the query, then drops the held connection and
// leaves the pending list.
void GRecordSet::SoltaBusca() noexcept {
    passo_.stop();
    leitor_.reset();
    if (consulta_) {
        consulta_->finish();
        consulta_.reset();
    }
    conexaoBusca_ = QSqlDatabase();
    TiraPendente(this);
}

// ---- Closing -------------------------------------------------------------------------------

void GRecordSet::CloseRecordset() noexcept {
    SoltaBusca();
    dados_.reset();
    visaoFeita_.reset();
    ordemBusca_.reset();
    GuardaVisao(visao_);
    posicaoNaVisao_.clear();
    pos_ = -1;
    atualExcluida_ = false;
    filtro_ = FiltroRecordset();
    filtroTexto_.clear();
    ordemAtiva_.clear();
    escrita_.reset();
    buffer_.clear();
    originais_.clear();
    alterado_.clear();
    campoDaColuna_.clear();
    EsqueceNomesLidos();
    Silencia();
    rsSource_.clear();
    valoresRsSource_.clear();
}

void GRecordSet::Reset() noexcept {
    // Unlike CloseRecordset, this also clears every clause, setting, relation and the model, back
    // to a new recordset's state.
    where_.clear();
    externalWhere_.clear();
    orderBy_.clear();
    externalOrderBy_.clear();
    sort_.clear();
    index_.clear();
    selectColumns_.clear();
    top_ = externalTop_ = -1;
    cursorType_ = lockType_ = options_ = updateCriteria_ = -1;
    status_ = 1;
    noMatch_ = true;
    asyncComplete_ = false;
    ptab_ = false;
    CloseRecordset();
    SetTable(nullptr);
    cacheBusca_.clear();
    relacoes_.clear();
    temModelos_ = false;
    indiceChave_.clear();
    colunasChave_.clear();
    colunasAdicionadas_.clear();
}

QString GRecordSet::GetExpressionSelect(int vgCp) const {
    // Empty until a source or statement was set; field names come from the open store, if any.
    if (!sourceDefinido_) return QString();
    QStringList nomes;
    if (dados_)
        for (const CampoRecordset& c : dados_->Campos)
            nomes << c.Nome;
    return ExpressaoSelect(rsSource_, vgCp, nomes);
}

// ---- The view ------------------------------------------------------------------------------

void GRecordSet::RefazVisao(bool manterPosicao) {
    qint32 marcador = 0;
    if (manterPosicao)
        if (const LinhaRecordset* l = LinhaAtual()) marcador = l->Marcador;
    visao_.clear();
    for (int i = 0; i < int(dados_->Linhas.size()); ++i) {
        const LinhaRecordset& l = dados_->Linhas[size_t(i)];
        if (!l.Excluida && filtro_.Avalia(l.Valores)) visao_.push_back(i);
    }
    AplicaOrdem();
    visaoFeita_ = EstadoVisao{dados_->Linhas.size(), CelulasLinha::Mudancas(), dados_->Exclusoes};
    posicaoNaVisao_.clear();
    atualExcluida_ = false;
    pos_ = 0;
    if (marcador) {
        const qint64 p = PosicaoDaLinha(dados_->IndiceDoMarcador(marcador));
        if (p >= 0) pos_ = p;
    }
}

void GRecordSet::AplicaOrdem() {
    if (ordemAtiva_.trimmed().isEmpty() || visao_.size() < 2) return;
    OrdenaLinhas(visao_, ordemAtiva_);
}

// Sort keys are read once per store row before sorting. Text fields compare by ChaveTextoJet with
// Null first, other types through ComparaValores, and the stable sort keeps ties in their earlier
// order. Ascending "b", Null, "a" gives Null, "a", "b".
void GRecordSet::OrdenaLinhas(std::vector<int>& linhas, const QString& ordem) const {
    struct Chave {
        int campo;
        bool desc;
        bool texto;
        qint32 tipo;
        // By store row, read once: the text key of text fields, the value of the others.
        std::vector<QString> chaves;
        std::vector<QVariant> valores;
    };
    std::vector<Chave> chaves;
    for (const ItemOrdem& item : InterpretaOrdem(ordem)) {
        int campo = dados_->IndiceCampo(item.Campo);
        // A qualified name such as t.[Nome] falls back to the part after the last dot, brackets
        // and quotes removed.
        if (campo < 0) {
            const qsizetype ponto = item.Campo.lastIndexOf(u'.');
            if (ponto >= 0)
                campo = dados_->IndiceCampo(
                    RetiraCaracteres(item.Campo.mid(ponto + 1), QStringLiteral("[]\""), -1));
        }
        if (campo < 0)
            throw GErro(kErroItem, QStringLiteral("GRecordSet.Sort"),
                        QStringLiteral("O campo da ordenação não existe no recordset: ") + item.Campo);
        const qint32 tipo = dados_->Campos.at(campo).Tipo;
        Chave c{campo, item.Descendente, tipo == TIPO_TEXTO || tipo == TIPO_MEMO, tipo, {}, {}};
        // The key vectors are indexed by store row, not by view position, so the comparator can
        // look up any row it is handed.
        c.valores.resize(dados_->Linhas.size());
        if (c.texto) c.chaves.resize(dados_->Linhas.size());
        for (int linha : linhas) {
            QVariant v = dados_->Linhas[size_t(linha)].Valores.at(campo);
            if (c.texto && !ValorNulo(v)) c.chaves[size_t(linha)] = ChaveTextoJet(v.toString());
            c.valores[size_t(linha)] = std::move(v);
        }
        chaves.push_back(std::move(c));
    }
    std::stable_sort(linhas.begin(), linhas.end(), [&](int a, int b) {
        for (const Chave& c : chaves) {
            const QVariant& va = c.valores[size_t(a)];
            const QVariant& vb = c.valores[size_t(b)];
            int r;
            if (c.texto) {
                const bool na = ValorNulo(va), nb = ValorNulo(vb);
                r = na || nb ? (na == nb ? 0 : (na ? -1 : 1))
                             : QString::compare(c.chaves[size_t(a)], c.chaves[size_t(b)], Qt::CaseSensitive);
            } else {
                r = ComparaValores(va, vb, c.tipo);
            }
            if (r != 0) return c.desc ? r > 0 : r < 0;
        }
        return false;
    });
}

// The store-row-to-position map is rebuilt only when its size no longer matches the store; view
// changes clear it. With the view [4, 1], row 1 is at position 1 and row 0 answers -1.
qint64 GRecordSet::PosicaoDaLinha(int linha) const {
    if (linha < 0) return -1;
    if (posicaoNaVisao_.size() != dados_->Linhas.size()) {
        posicaoNaVisao_.assign(dados_->Linhas.size(), -1);
        for (size_t p = 0; p < visao_.size(); ++p)
            posicaoNaVisao_[size_t(visao_[p])] = qint64(p);
    }
    return linha < int(posicaoNaVisao_.size()) ? posicaoNaVisao_[size_t(linha)] : -1;
}

// Fetches until the position is covered or the statement ends. A type-4 failure raises here;
// others raise through CompletaBusca. Answers whether the position is now a row.
bool GRecordSet::GaranteLinha(qint64 posicao) {
    while (posicao >= qint64(visao_.size()) && consulta_) {
        BuscaLote(cursorType_ == 4 ? kLote : kLoteCaminhada);
        if (!consulta_ && erroBusca_ && cursorType_ == 4) {
            const GErro e = *erroBusca_;
            erroBusca_.reset();
            throw e;
        }
    }
    // A walk's fetch that failed, here or ended elsewhere, fails the first move past the rows
    // it read.
    if (posicao >= qint64(visao_.size()) && erroBusca_ && cursorType_ != 4) CompletaBusca();
    return posicao >= 0 && posicao < qint64(visao_.size());
}

const LinhaRecordset* GRecordSet::LinhaAtual() const {
    return LinhaNaVisao(dados_.get(), visao_, pos_, atualExcluida_);
}

int GRecordSet::IndiceAtual() const {
    if (!LinhaAtual()) return -1;
    return visao_[size_t(pos_)];
}

// Eof may fetch and raise; a failure counts as no match.
void GRecordSet::AtualizaNoMatch() {
    try {
        noMatch_ = !dados_ || Bof() || Eof();
    } catch (const GErro&) {
        noMatch_ = true;
    }
}

// The lambda captures the store as it is now, so a compiled filter belongs to this open's fields.
FiltroRecordset GRecordSet::CompilaFiltro(const QString& texto) const {
    const RecordsetDados* d = dados_.get();
    return FiltroRecordset(texto, [d](const QString& nome, int& campo, qint32& tipo) {
        campo = d->IndiceCampo(nome);
        if (campo < 0) return false;
        tipo = d->Campos.at(campo).Tipo;
        return true;
    });
}

// ---- Navigation ----------------------------------------------------------------------------

bool GRecordSet::Eof() {
    // A walk asks at every row; standing on a row fetched, the answer needs nothing else.
    if (NaVisao(dados_.get(), visao_, pos_, atualExcluida_)) return false;
    ExigeAberto("GRecordSet.EOF");
    if (atualExcluida_) return false;
    // Past the rows fetched, more are read first, so EOF holds only once the statement has no
    // further row.
    if (pos_ >= qint64(visao_.size())) GaranteLinha(pos_);
    return visao_.empty() || pos_ >= qint64(visao_.size());
}

bool GRecordSet::Bof() const {
    ExigeAberto("GRecordSet.BOF");
    // A deleted current row is neither BOF nor EOF: the next move goes to its neighbour.
    if (atualExcluida_) return false;
    return visao_.empty() || pos_ < 0;
}

void GRecordSet::MoveFirst() {
    GaranteAberto();
    atualExcluida_ = false;
    pos_ = 0;
    GaranteLinha(0);
    AtualizaNoMatch();
}

void GRecordSet::MovePrevious() {
    GaranteAberto();
    if (!atualExcluida_ && Bof())
        throw GErro(kErroSemLinha, QStringLiteral("GRecordSet.MovePrevious"),
                    QStringLiteral("Não há registro atual: o recordset está no início."));
    atualExcluida_ = false;
    // From past the end the move lands on the last row, and it never goes below -1: with 3 rows,
    // position 3 goes to 2 and position 0 to -1.
    pos_ = std::max<qint64>(-1, std::min<qint64>(pos_, qint64(visao_.size())) - 1);
    AtualizaNoMatch();
}

void GRecordSet::MoveNext() {
    // A walk's step from one row fetched to the next one fetched: nothing else to look at.
    if (NaVisao(dados_.get(), visao_, pos_, atualExcluida_) && pos_ + 1 < qint64(visao_.size())) {
        ++pos_;
        noMatch_ = false;
        return;
    }
    GaranteAberto();
    if (atualExcluida_) {
        // The row that followed the deleted one already stands at the position.
        atualExcluida_ = false;
    } else {
        if (Eof())
            throw GErro(kErroSemLinha, QStringLiteral("GRecordSet.MoveNext"),
                        QStringLiteral("Não há registro atual: o recordset está no fim."));
        ++pos_;
    }
    // On a row now, the recordset is neither before the first nor past the last.
    if (GaranteLinha(pos_) && dados_)
        noMatch_ = false;
    else
        AtualizaNoMatch();
}

void GRecordSet::MoveLast() {
    GaranteAberto();
    atualExcluida_ = false;
    if (cursorType_ == 4 && !asyncComplete_) {
        // Over the rows fetched so far: the next one is fetched when there is one.
        pos_ = buscados_;
        GaranteLinha(pos_);
    } else {
        CompletaBusca();
        if (visao_.empty())
            throw GErro(kErroSemLinha, QStringLiteral("GRecordSet.MoveLast"),
                        QStringLiteral("Não há registro atual: o recordset está vazio."));
        pos_ = qint64(visao_.size()) - 1;
    }
    AtualizaNoMatch();
}

void GRecordSet::Move(qint32 NumRecords, const QVariant& inicio) {
    try {
        ExigeAberto("GRecordSet.Move");
        // With the current row deleted, the following row already stands at pos_, so a forward
        // move counts from one before. Deleted at 5, Move(1) lands on 5.
        qint64 base = atualExcluida_ ? pos_ - (NumRecords > 0 ? 1 : 0) : pos_;
        if (inicio.isValid() && !inicio.isNull()) {
            const qint64 p = PosicaoDaLinha(dados_->IndiceDoMarcador(qint32(Val(inicio.toString()))));
            if (p >= 0) base = p;
        }
        atualExcluida_ = false;
        qint64 alvo = base + NumRecords;
        if (alvo >= qint64(visao_.size())) GaranteLinha(alvo);
        // The target is clamped between -1 and the view size, and any error leaves the position as
        // it was.
        pos_ = std::clamp<qint64>(alvo, -1, qint64(visao_.size()));
    } catch (const GErro&) {
    }
    try {
        AtualizaNoMatch();
    } catch (const GErro&) {
    }
}

qint32 GRecordSet::RecordCount() {
    GaranteAberto();
    // A type-4 recordset still fetching answers the rows read so far; any other type reads every
    // row first.
    if (cursorType_ == 4 && !asyncComplete_) return buscados_;
    if (consulta_) CompletaBusca();
    return qint32(visao_.size());
}

qint32 GRecordSet::AbsolutePosition() {
    GaranteAberto();
    try {
        // -2 before the first row, -3 past the last, else the 1-based position; an error answers
        // 0.
        if (Bof()) return -2;
        if (Eof()) return -3;
        return qint32(pos_ + 1);
    } catch (const GErro&) {
        return 0;
    }
}

QVariant GRecordSet::BookMark() {
    if (!dados_) return QVariant();
    // A deleted current row answers the bookmark kept for it; past the end -2, before the first
    // -3, both as 16-bit integers.
    if (atualExcluida_) return marcadorExcluido_;
    try {
        if (Eof()) return Inteiro16(-2);
        if (Bof()) return Inteiro16(-3);
    } catch (const GErro&) {
        return QVariant();
    }
    const LinhaRecordset* l = LinhaAtual();
    return l ? QVariant(l->Marcador) : QVariant();
}

void GRecordSet::SetBookMark(const QVariant& marcador) {
    ExigeAberto("GRecordSet.BookMark");
    const double n = Val(marcador.toString());
    // The special values read all rows first: -99 goes to the last row, -2 past the end, -3 before
    // the first. An empty view keeps its position.
    if (n == -99 || n == -2 || n == -3) {
        CompletaBusca();
        if (visao_.empty()) return;
        atualExcluida_ = false;
        if (n == -2)
            pos_ = qint64(visao_.size());
        else if (n == -3)
            pos_ = -1;
        else
            pos_ = qint64(visao_.size()) - 1;
        return;
    }
    qint64 p = PosicaoDaLinha(dados_->IndiceDoMarcador(qint32(n)));
    // A bookmark not among the rows fetched reads the rest once before it is refused with
    // kErroArgumento.
    if (p < 0 && consulta_) {
        CompletaBusca();
        p = PosicaoDaLinha(dados_->IndiceDoMarcador(qint32(n)));
    }
    if (p < 0)
        throw GErro(kErroArgumento, QStringLiteral("GRecordSet.BookMark"),
                    QStringLiteral("O marcador não corresponde a um registro do recordset: ") +
                        marcador.toString());
    atualExcluida_ = false;
    pos_ = p;
}

QVariant GRecordSet::LastModified() {
    GaranteAberto();
    return BookMark();
}

void GRecordSet::Populate() {
    // Only returns to the first row; types 3 and 4 are left untouched.
    if (!dados_ || cursorType_ == 3 || cursorType_ == 4) return;
    if (!visao_.empty()) {
        atualExcluida_ = false;
        pos_ = 0;
    }
}

void GRecordSet::Requery() {
    // A recordset with no statement only tries to open, silently; a closed one opens; type 1 never
    // re-runs.
    if (source_.isEmpty() && rsSource_.isEmpty()) {
        try {
            GaranteAberto();
        } catch (const GErro&) {
        }
        return;
    }
    if (!dados_) {
        GaranteAberto();
        return;
    }
    if (cursorType_ == 1) return;
    Reexecuta();
    Populate();
}

// Runs the same statement, values and open settings again. The filter is reapplied after a full
// read; a sort is reapplied by Executa.
void GRecordSet::Reexecuta() {
    const QString sql = rsSource_;
    const QVariantList valores = valoresRsSource_;
    const QString filtro = filtroTexto_;
    const Abertura a = abertura_;
    CloseRecordset();
    try {
        Executa(sql, valores, a);
        if (!filtro.isEmpty()) {
            CompletaBusca();
            filtro_ = CompilaFiltro(filtro);
            filtroTexto_ = filtro;
            RefazVisao(false);
        }
    } catch (...) {
        CloseRecordset();
        throw;
    }
    Escuta();
    AtualizaNoMatch();
}

void GRecordSet::Resync(qint32 AffectRecords, qint32 ResyncValues) {
    Q_UNUSED(ResyncValues);
    GaranteAberto();
    if (AffectRecords != 1) {
        Requery();
        return;
    }
    // The reads below hold a row of the store: no fetch may add rows under them.
    CompletaBusca();
    // The current row is read again by the key that finds it for writing; a row without
    // such a key keeps its values (reading everything again would lose the position).
    const int linha = IndiceAtual();
    if (linha < 0 || chaveEscrita_.isEmpty()) return;
    try {
        // A row the statement no longer selects may still be in its table: it keeps its values.
        if (RelePorChave(linha) ||
            RecordsetEscrita(Banco(), tabelaEscrita_).Existe(ChaveDosValores(dados_->Linhas[size_t(linha)].Valores)))
            return;
    } catch (const GErro&) {
        return;
    }
    // Deleted by someone else: the local row goes too, as after a Delete, so that reading it
    // raises -2147217885 and the next move goes to its neighbours.
    RemoveLinhaAtual();
}

// Reads one row again as SELECT * FROM (source) AS "TGR" WHERE each key column "= ?", or "IS NULL"
// for a Null part. Only non-Null key values are bound, after the source's own values. A key (A, B)
// with B Null gives two conditions and one extra value.
bool GRecordSet::RelePorChave(int linha) {
    GDataBase& banco = Banco();
    const MotorBanco& motor = banco.MotorDoBanco();
    LinhaRecordset& l = dados_->Linhas[size_t(linha)];
    QVariantList ligados = valoresRsSource_;
    // The statement depends only on the source, the key's columns and which of them are Null:
    // the last one written on this thread is used again while they stay the same.
    struct Releitura {
        TipoBanco motor{};
        QString fonte;
        QStringList nomes;
        QList<bool> nulos;
        QString sql;
    };
    // The cache lives per thread, so recordsets on different threads never share or overwrite its
    // text.
    thread_local Releitura ultima;
    QStringList nomes;
    QList<bool> nulos;
    for (const ColunaChave& c : chaveEscrita_) {
        nomes << dados_->Campos.at(c.campo).Nome;
        const QVariant v = RecordsetEscrita::ValorParaColuna(l.Valores.at(c.campo), c.tipo, false);
        nulos << ValorNulo(v);
        if (!nulos.last()) ligados << v;
    }
    if (ultima.sql.isEmpty() || ultima.motor != motor.Tipo() || ultima.fonte != rsSource_ ||
        ultima.nomes != nomes || ultima.nulos != nulos) {
        QStringList condicoes;
        for (int i = 0; i < nomes.size(); ++i)
            condicoes << QStringLiteral("\"TGR\".") + motor.Identificador(nomes.at(i)) +
                             (nulos.at(i) ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?"));
        ultima = {motor.Tipo(), rsSource_, nomes, nulos,
                  QStringLiteral("SELECT * FROM (") + rsSource_ + QStringLiteral(") AS \"TGR\" WHERE ") +
                      condicoes.join(QStringLiteral(" AND "))};
    }
    const QString sql = ultima.sql;
    bool achou = false;
    const auto le = [&](LeitorLinhas& leitor) {
        // A result whose column count differs from the store's is taken as not found.
        if (leitor.Colunas() != int(dados_->Campos.size())) return;
        if (std::optional<CelulasLinha> lida = leitor.Proxima()) {
            l.Valores = std::move(*lida);
            l.Valores.Desprende();
            achou = true;
        }
    };
    if (leitura_) {
        QSqlQuery q = leitura_->Le(sql, ligados);
        LeitorLinhas leitor(q, motor, dados_->Tipos());
        le(leitor);
    } else {
        banco.LeGuardada(sql, ligados, dados_->Tipos(), le);
    }
    return achou;
}

std::unique_ptr<GRecordSet> GRecordSet::Clone() {
    // Reads every row, then shares the store. The clone gets its own view, position, edit state
    // and writer, no models, and the active sort.
    ExigeAberto("GRecordSet.Clone");
    CompletaBusca();
    auto c = std::make_unique<GRecordSet>();
    c->SetDataBase(banco_);
    c->leitura_ = leitura_;
    c->SetTable(table_);
    c->cursorType_ = cursorType_;
    c->lockType_ = lockType_;
    c->options_ = options_;
    c->updateCriteria_ = updateCriteria_;
    c->sort_ = sort_;
    c->selectColumns_ = selectColumns_;
    c->where_ = where_;
    c->orderBy_ = orderBy_;
    c->top_ = top_;
    c->source_ = source_;
    c->sourceDefinido_ = sourceDefinido_;
    c->rsSource_ = rsSource_;
    c->valoresRsSource_ = valoresRsSource_;
    c->abertura_ = abertura_;
    c->abertura_.querModelos = false;
    c->asyncComplete_ = true;
    c->notificouFim_ = true;
    c->index_ = index_;
    c->dados_ = dados_;
    c->campoDaColuna_ = campoDaColuna_;
    c->tabelaEscrita_ = tabelaEscrita_;
    c->campoGravavel_ = campoGravavel_;
    c->chaveEscrita_ = chaveEscrita_;
    if (escrita_ && banco_) c->escrita_ = std::make_unique<RecordsetEscrita>(*banco_, tabelaEscrita_);
    c->ordemAtiva_ = cursorType_ != 1 ? sort_ : QString();
    c->RefazVisao(false);
    c->AtualizaNoMatch();
    return c;
}

// ---- Values --------------------------------------------------------------------------------

void GRecordSet::SetTable(std::shared_ptr<GTable> tabela) {
    // Any table change invalidates the name cache and bumps the generation, so readers holding old
    // lookups see it.
    table_ = std::move(tabela);
    geracaoColunas_ = ProximaGeracaoColunas();
    colunaPorNome_.clear();
    EsqueceNomesLidos();
}

GColumn* GRecordSet::Coluna(const QVariant& Index) const {
    GColumn* c = ColunaDoModelo(Index);
    // Raises kErroItem when no model column matches.
    if (!c)
        throw GErro(kErroItem, QStringLiteral("GRecordSet.FieldValue"),
                    QStringLiteral("O item não existe na coleção: ") + Index.toString());
    return c;
}

bool GRecordSet::TemColuna(const QVariant& Index) const {
    const GColumn* c = ColunaDoModelo(Index);
    // True only when the model has the column and, while open, the store has its field.
    if (!c || !dados_) return c != nullptr;
    const auto it = campoDaColuna_.constFind(c);
    return (it != campoDaColuna_.constEnd() ? it.value() : dados_->IndiceCampo(c->Name())) >= 0;
}

GColumn* GRecordSet::ColunaDoModelo(const QVariant& Index) const {
    GColumn* c = nullptr;
    // Only text indexes are cached per name; a position index goes by EhPosicao, and a name falls
    // back to its shortened form.
    const bool texto = Index.typeId() == QMetaType::QString;
    if (texto) {
        // Rows are read by name over and over: the name as given, remembered per model.
        const auto it = colunaPorNome_.constFind(Index.toString());
        if (it != colunaPorNome_.constEnd()) return it.value();
    }
    if (table_) {
        int posicao = 0;
        if (EhPosicao(Index, posicao)) {
            c = table_->Columns().Item(posicao);
        } else {
            const QString nome = Index.toString();
            c = table_->Columns().Item(nome);
            if (!c && banco_) c = table_->Columns().Item(banco_->GetFieldNameShort(nome));
            if (c && texto) colunaPorNome_.insert(nome, c);
        }
    }
    return c;
}

int GRecordSet::CampoDaColuna(const GColumn* coluna) const {
    const auto it = campoDaColuna_.constFind(coluna);
    const int campo =
        it != campoDaColuna_.constEnd() ? it.value() : (dados_ ? dados_->IndiceCampo(coluna->Name()) : -1);
    if (campo < 0)
        throw GErro(kErroItem, QStringLiteral("GRecordSet.FieldValue"),
                    QStringLiteral("O campo não existe no recordset: ") + coluna->Name());
    return campo;
}

// A small ring of recently read names answers repeat lookups: NomeJaLido first, then a scan of the
// ring, then the full lookup (which raises on an unknown name).
GColumn* GRecordSet::ColunaLida(const QVariant& Index, int& campo) const {
    const QString* nome = NomeDoIndice(Index);
    if (const auto* n = nome ? NomeJaLido(nomesLidos_, *nome) : nullptr) {
        campo = n->campo;
        return n->coluna;
    }
    // Kept apart, so that a walk's lookups above stay small.
    const auto procura = [&]() Q_NEVER_INLINE {
        if (nome)
            for (const NomeLido& n : nomesLidos_)
                if (n.coluna && n.nome == *nome) {
                    campo = n.campo;
                    return n.coluna;
                }
        GColumn* c = Coluna(Index);
        const auto it = campoDaColuna_.constFind(c);
        campo = it != campoDaColuna_.constEnd() ? it.value() : (dados_ ? dados_->IndiceCampo(c->Name()) : -1);
        // The ring is overwritten round robin, so the oldest entry goes first.
        if (nome) nomesLidos_[proximoNomeLido_++ % nomesLidos_.size()] = NomeLido{*nome, c, campo};
        return c;
    };
    return procura();
}

void GRecordSet::EsqueceNomesLidos() const {
    nomesLidos_.fill(NomeLido());
}

QVariant GRecordSet::ValorVazio(const QVariant& v, qint32 tipo) {
    if (!ValorNulo(v)) return v;
    // A Null text or memo reads as "", a Null number as the 16-bit integer 0, and any other Null
    // stays Null.
    switch (tipo) {
    case TIPO_TEXTO:
    case TIPO_MEMO:
        return QString(QLatin1String(""));
    case TIPO_NUMERICO:
        return Inteiro16(0);
    default:
        return Nulo();
    }
}

bool GRecordSet::EmEdicao() const {
    // Status 2 and 3 are the editing states.
    return status_ == 2 || status_ == 3;
}

QVariant GRecordSet::FieldValue(const QVariant& Index) {
    if (const QString* nome = NomeDoIndice(Index)) return ValorPorNome(*nome);
    return ValorLento(Index);
}

QVariant GRecordSet::ValorPorNome(const QString& nome) {
    // A walk's read: a name read before, and a typed cell of a row fetched outside an edit,
    // which is never Null and reads as it stands.
    if (const auto* n = NomeJaLido(nomesLidos_, nome); n && n->campo >= 0 && !EmEdicao())
        if (const LinhaRecordset* l = LinhaNaVisao(dados_.get(), visao_, pos_, atualExcluida_)) {
            const CelulasLinha& c = l->Valores;
            switch (c.TipoDe(n->campo)) {
            case CelulasLinha::Tipo::Nulo:
            case CelulasLinha::Tipo::Outro:
                break;
            case CelulasLinha::Tipo::Texto:
                return c.Le(n->campo, dados_->TextoLido(n->campo));
            case CelulasLinha::Tipo::Numero:
                return c.Numero(n->campo);
            case CelulasLinha::Tipo::Data:
                return c.Data(n->campo);
            default:
                return c.at(n->campo);
            }
        }
    return ValorLento(QVariant(nome));
}

QVariant GRecordSet::ValorLento(const QVariant& Index) {
    // Kept apart, so that the walk's path above stays small.
    if (!dados_) ExigeAberto("GRecordSet.FieldValue");
    int campo = -1;
    GColumn* col = ColunaLida(Index, campo);
    const bool emEdicao = EmEdicao();
    // In ModoGerado an edit reads the value held on the model column itself, not the buffer.
    if (emEdicao && ModoGerado()) return ValorNulo(col->Value()) ? Nulo() : col->Value();
    if (campo < 0) CampoDaColuna(col); // raises: the rows have no such field
    // During an edit the buffer holds the values being written, with Nulls read as ValorVazio
    // gives them.
    if (emEdicao && !ModoGerado() && !buffer_.isEmpty())
        return ValorVazio(buffer_.at(campo), col->ColumnType());
    const LinhaRecordset* l = LinhaAtual();
    if (!l) {
        if (atualExcluida_)
            throw GErro(-2147217885, QStringLiteral("GRecordSet.FieldValue"),
                        QStringLiteral("O registro atual foi excluído."));
        // A position past the rows fetched reads more before deciding there is no current row.
        if (pos_ >= qint64(visao_.size())) GaranteLinha(pos_);
        l = LinhaAtual();
        if (!l)
            throw GErro(kErroSemLinha, QStringLiteral("GRecordSet.FieldValue"),
                        QStringLiteral("Não há registro atual: o recordset está no início ou no fim."));
    }
    switch (l->Valores.TipoDe(campo)) {
    case CelulasLinha::Tipo::Nulo:
    case CelulasLinha::Tipo::Outro:
        return ValorVazio(l->Valores.at(campo), col->ColumnType());
    default:
        return l->Valores.at(campo);
    }
}

void GRecordSet::SetFieldValue(const QVariant& Index, const QVariant& valor) {
    ExigeAberto("GRecordSet.FieldValue");
    GColumn* col = Coluna(Index);
    // Assigning starts an edit when none is open. A field counts as changed only when its
    // comparable text differs, so writing the same value flags nothing.
    const QVariant v = ValorAtribuido(*col, valor);
    if (!EmEdicao()) Edit();
    if (ModoGerado()) {
        col->SetValue(v);
        return;
    }
    const int campo = CampoDaColuna(col);
    if (TextoComparavel(v) != TextoComparavel(buffer_.at(campo))) alterado_[campo] = true;
    buffer_[campo] = v;
}

QString GRecordSet::FormattedFieldValue(const QVariant& Index, RecordsetFormatador& vgFormatter) {
    const QVariant v = FieldValue(Index);
    const GColumn* col = Coluna(Index);
    // Formatting needs the column in the dictionary by name; without it, kErroItem is raised.
    const GColumn* dic = DicionarioColunas().Item(col->Name());
    if (!dic)
        throw GErro(kErroItem, QStringLiteral("GRecordSet.FormattedFieldValue"),
                    QStringLiteral("A coluna não está no dicionário: ") + col->Name());
    return vgFormatter.FormatField(v, dic->Mask(), dic->ColumnType(), QString());
}

RecordsetCampo GRecordSet::Field(const QVariant& Index) {
    GaranteAberto();
    const GColumn* col = Coluna(Index);
    return RecordsetCampo(this, col->Posicao(), col->Name());
}

QList<RecordsetCampo> GRecordSet::Fields() {
    GaranteAberto();
    QList<RecordsetCampo> r;
    if (table_)
        for (const GColumn* col : table_->Columns())
            r << RecordsetCampo(this, col->Posicao(), col->Name());
    return r;
}

bool GRecordSet::EditableField(const QString& FieldName) {
    try {
        // Editable only when both the model and the schema table have the column; any error
        // answers false.
        if (!table_ || !table_->Columns().Item(FieldName)) return false;
        GTable* esquema = TabelaEsquema(table_->Name());
        if (!esquema || !esquema->Columns().Item(FieldName)) return false;
        return Editable();
    } catch (...) {
        return false;
    }
}

bool GRecordSet::Gravavel() const {
    // With models, always writable. Otherwise it needs a writer, a lock type other than 1 and at
    // least one writable field.
    if (temModelos_) return true;
    return escrita_ && lockType_ != 1 &&
           std::any_of(campoGravavel_.cbegin(), campoGravavel_.cend(), [](bool b) { return b; });
}

bool GRecordSet::Editable() const {
    return Gravavel();
}
bool GRecordSet::Insertable() const {
    return Gravavel();
}
bool GRecordSet::Deletable() const {
    return Gravavel();
}

// ---- Filter, sort, find --------------------------------------------------------------------

QString GRecordSet::Filter() {
    GaranteAberto();
    return filtroTexto_;
}

void GRecordSet::SetFilter(const QString& filtro) {
    GaranteAberto();
    CompletaBusca();
    // A filter of "0" clears it. Reading every row first lets the filter see the whole store.
    const QString t = filtro.trimmed() == QLatin1String("0") ? QString() : filtro;
    filtro_ = CompilaFiltro(t);
    filtroTexto_ = t;
    RefazVisao(false);
}

void GRecordSet::SetSort(const QString& ordem) {
    sort_ = ordem;
    // Applied at once when open, otherwise at the next open by Executa.
    if (dados_ && cursorType_ != 1) AplicaSort();
}

void GRecordSet::AplicaSort() {
    CompletaBusca();
    ordemAtiva_ = sort_;
    RefazVisao(true);
}

QString GRecordSet::SortDoIndice(const QString& indice) const {
    // The index's columns, memo columns left out, each through ColocaColchetes and joined with ",
    // "; an unknown index gives the empty text.
    GTable* esquema = table_ ? TabelaEsquema(table_->Name()) : nullptr;
    const GIndex* i = esquema ? esquema->Indexes().Item(indice) : nullptr;
    if (!i) return QString();
    QStringList colunas;
    for (const GColumn* c : i->Columns())
        if (c->ColumnType() != TIPO_MEMO) colunas << ColocaColchetes(c->Name());
    return colunas.join(QStringLiteral(", "));
}

void GRecordSet::SetIndex(const QString& indice) {
    index_ = indice;
    sort_ = SortDoIndice(indice);
    // Sort failures are swallowed, so an index naming a missing field leaves the view as it was.
    if (dados_) {
        try {
            AplicaSort();
        } catch (const GErro&) {
        }
    }
}

// Searches the whole view from the first row. With no match the position goes past the end; an
// empty view raises.
void GRecordSet::Find(const QString& vgSQL) {
    GaranteAberto();
    CompletaBusca();
    const FiltroRecordset f = CompilaFiltro(vgSQL);
    for (size_t p = 0; p < visao_.size(); ++p) {
        if (f.Avalia(dados_->Linhas[size_t(visao_[p])].Valores)) {
            atualExcluida_ = false;
            pos_ = qint64(p);
            AtualizaNoMatch();
            return;
        }
    }
    if (visao_.empty())
        throw GErro(kErroSemLinha, QStringLiteral("GRecordSet.Find"),
                    QStringLiteral("O recordset está vazio."));
    atualExcluida_ = false;
    pos_ = qint64(visao_.size());
    AtualizaNoMatch();
}

bool TemLinhaAtual(GRecordSet* rs) {
    // RecordCount may read every row first, and a recordset that is not open opens.
    return rs && rs->RecordCount() > 0 && !rs->Bof() && !rs->Eof();
}

} // namespace zorv
