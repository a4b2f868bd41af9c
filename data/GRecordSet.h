#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVariantList>
#include <array>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "BuscaChave.h"
#include "FiltroRecordset.h"
#include "GErro.h"
#include "RecordsetCampo.h"
#include "RecordsetConsulta.h"
#include "RecordsetDados.h"
#include "RecordsetEscrita.h"

namespace zorv {

class GBdTrans;
class GColumn;
class GConnection;
class GDataBase;
class GTable;
class GTables;
class LeitorLinhas;
class LeituraRestrita;
class MotorBanco;
class RecordsetFormatador;
class RecordsetNotificacao;

// The recordset every form, report, grid and lookup reads and writes through. It assembles
// its statement from a source and separate clauses (rewritten for the database's dialect),
// opens by itself on first use, and holds the rows in memory, filled from the engine's
// cursor: bookmarks stay with their rows, Filter and Sort work on the rows held, and a
// large query (CursorType 4) is fetched 5000 rows at a time between events, so its first
// rows show at once. Rows are written by generated INSERT, UPDATE and DELETE statements on
// the query's table, with bound values; an UPDATE or DELETE that would not touch exactly
// one row changes nothing and fails.
//
// A recordset opened with lookup relations writes in the generated-write mode: values go
// to the column buffers of `Table` and the row is found by its key. Any other recordset
// keeps its pending values to itself and finds the row by its key and the values it read
// of the changed columns (UpdateCriteria), so a row another workstation changed meanwhile
// is never overwritten.
//
// A recordset whose database is deleted lets go of everything it held from it and raises
// 3704 on every later use, until it is given another database.
class GRecordSet : public QObject {
    Q_OBJECT
public:
    explicit GRecordSet(QObject* parent = nullptr);
    ~GRecordSet() override;

    // Query properties.
    GDataBase* DataBase() const;
    void SetDataBase(GDataBase* banco);
    const QString& Source() const { return source_; }
    void SetSource(const QString& source);
    // The statement the next open would use; empty when it cannot be made.
    QString NewSource();
    const QString& RsSource() const { return rsSource_; }
    void SetRsSource(const QString& v) { rsSource_ = v; }
    const QString& SelectColumns() const { return selectColumns_; }
    void SetSelectColumns(const QString& v) { selectColumns_ = v; }
    const QString& Where() const { return where_; }
    void SetWhere(const QString& v) { where_ = v; }
    const QString& OrderBy() const { return orderBy_; }
    void SetOrderBy(const QString& v);
    qint32 Top() const { return top_; }
    void SetTop(qint32 v) { top_ = v; }
    const QString& ExternalWhere() const { return externalWhere_; }
    void SetExternalWhere(const QString& v) { externalWhere_ = v; }
    const QString& ExternalOrderBy() const { return externalOrderBy_; }
    void SetExternalOrderBy(const QString& v);
    qint32 ExternalTop() const { return externalTop_; }
    void SetExternalTop(qint32 v) { externalTop_ = v; }
    qint32 CursorType() const { return cursorType_; }
    void SetCursorType(qint32 v) { cursorType_ = v; }
    qint32 LockType() const { return lockType_; }
    void SetLockType(qint32 v) { lockType_ = v; }
    qint32 Options() const { return options_; }
    void SetOptions(qint32 v) { options_ = v; }
    // 0 key only, 1 key and every column read, 2 (default) key and the changed columns.
    qint32 UpdateCriteria() const { return updateCriteria_; }
    void SetUpdateCriteria(qint32 v) { updateCriteria_ = v; }
    qint32 RealCursorType() const;
    bool AsyncComplete() const { return asyncComplete_; }
    void SetAsyncComplete(bool v) { asyncComplete_ = v; }
    // The column model of the opened query: the schema table itself for "SELECT *" of a
    // schema table, otherwise a model of the query's fields.
    GTable* Table() const { return table_.get(); }
    void SetTable(std::shared_ptr<GTable> tabela);
    // 0 closed, 1 open, 9 open while fetching.
    int state() const;
    // Where the recordset reads its statement when the program did not write it (a stored
    // query): every open, requery and row read again goes there, the writes to the database.
    void SetLeitura(std::shared_ptr<LeituraRestrita> leitura) { leitura_ = std::move(leitura); }
    const std::shared_ptr<LeituraRestrita>& Leitura() const { return leitura_; }
    void SetForm(RecordsetNotificacao* form) { form_ = form; }
    void AddRelation(const QString& vgTableName, const QString& vgFieldCapture, const QString& vgListFields,
                     const QString& vgOrder, const QString& vgComboFilter, const QString& vgRelation);
    void ClearRelations() { relacoes_.clear(); }

    // Opens the statement: vgSQL (in the program's dialect, or the database's own when
    // vgFromDataBase) or, when empty, NewSource. On return vgSQL holds what was opened. An
    // unchanged statement is not opened again unless vgForceOpen.
    void OpenRecordSet(QString& vgSQL, GDataBase* vgDatBas = nullptr, bool vgFromDataBase = false,
                       bool vgInsertKey = true, bool vgForceOpen = false);
    void OpenRecordSet();
    void CloseRecordset() noexcept;
    void Reset() noexcept;
    QString GetExpressionSelect(int vgCp) const;

    // Navigation. EOF and BOF are macros of the C library, hence the spelling.
    bool Eof();
    bool Bof() const;
    void MoveFirst();
    void MovePrevious();
    void MoveNext();
    void MoveLast();
    // From the current row, or from the row of the bookmark `inicio`; failures are ignored.
    void Move(qint32 NumRecords, const QVariant& inicio = QVariant());
    qint32 RecordCount();
    qint32 AbsolutePosition();
    // The current row's bookmark; -2 at the end (EOF), -3 before the start (BOF).
    QVariant BookMark();
    // -2 moves to the end, -3 before the start, -99 to the last row (none of them when the
    // recordset is empty); any other value to the row of that bookmark.
    void SetBookMark(const QVariant& marcador);
    QVariant LastModified();
    bool NoMatch() const { return noMatch_; }
    qint16 Status() const { return status_; }
    void Populate();
    void Requery();
    // Reads the current row again from the database (AffectRecords 1), or every row.
    void Resync(qint32 AffectRecords = 1, qint32 ResyncValues = 2);
    // A recordset over the same rows with its own position, Sort and Filter; it writes as a
    // recordset without relations does.
    std::unique_ptr<GRecordSet> Clone();

    // Values. A column index is a 1-based position in Table's columns or a column name.
    QVariant FieldValue(const QVariant& Index);
    // The same by name, the name not wrapped in a variant: a walk reads fields by name at
    // every row. Taken only by a QString, so a literal still reads through the variant.
    template <class Nome, std::enable_if_t<std::is_same_v<Nome, QString>, int> = 0>
    QVariant FieldValue(const Nome& nome) {
        return ValorPorNome(nome);
    }
    void SetFieldValue(const QVariant& Index, const QVariant& valor);
    QString FormattedFieldValue(const QVariant& Index, RecordsetFormatador& vgFormatter);
    RecordsetCampo Field(const QVariant& Index);
    // True when FieldValue can read a column of that name or position, whether rows are held
    // or not.
    bool TemColuna(const QVariant& Index) const;
    // Changes whenever the columns the rows are read by may have changed (another model,
    // another open): whoever keeps column names of this recordset asks TemColuna again.
    quint64 GeracaoColunas() const { return geracaoColunas_; }
    QList<RecordsetCampo> Fields();
    bool EditableField(const QString& FieldName);
    bool Editable() const;
    bool Insertable() const;
    bool Deletable() const;

    // Restricting and ordering the rows held.
    QString Filter();
    void SetFilter(const QString& filtro);
    const QString& Sort() const { return sort_; }
    void SetSort(const QString& ordem);
    const QString& Index() const { return index_; }
    void SetIndex(const QString& indice);
    void ChangeIndex(const QString& New_Index) { SetIndex(New_Index); }
    // Moves to the first row of the current order that the filter expression matches, or
    // to the end with NoMatch set.
    void Find(const QString& vgSQL);

    // Editing.
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();

    // Key seek: vgInd an index name (empty keeps Index), vgOper one of "=", ">", ">=",
    // "<", "<=", "LIKE", one value per index column from the first.
    void SeekRecord(const QString& vgInd, const QString& vgOper, const QVariantList& vgParams);
    // Reopens the recordset on the row whose key (index vgInd, or Index) holds the values;
    // answers whether it was found. More than 10 or no values: no seek.
    bool PTab(const QString& vgInd, const QVariantList& vgParams);

    // The last generated write statement and its values, for failure reports.
    QString UltimoComando() const;
    QVariantList UltimosValores() const;
    // A failure of a background fetch step (which has no caller to reach); empty otherwise.
    const std::optional<GErro>& ErroBusca() const { return erroBusca_; }
    // Any other statement is about to run on the database's connection: the recordsets still
    // reading rows from it read the rest now, so that each keeps its rows as they were at its
    // open and no write meets a statement still running.
    static void CompletaBuscasDoBanco(GDataBase* banco);

signals:
    void FetchProgress(qint32 RecordCount);
    void FetchComplete(qint32 RecordCount);
    void BeforeBeginTrans();
    void BeforeCommitTrans();
    void BeforeRollBackTrans();
    void AfterBeginTrans();
    void AfterCommitTrans();
    void AfterRollBackTrans();
    void Opened();

private:
    struct ColunaChave {
        QString coluna; // as the schema names it
        int campo;      // position in the row
        qint32 tipo;
    };
    // What an open found out of its statement, kept for a Requery.
    struct Abertura {
        QString from;
        // The statement's own select list is "*" (an outer filter or order wraps it in
        // another): the FROM table's schema is the model of its rows.
        bool todasDaTabela = false;
        bool querModelos = false;
        bool somenteLeitura = false; // rows that are not the FROM table's one for one
        ChaveLocalizada chave;
        QString posicoes;
    };

    GDataBase& Banco();
    void Escuta();
    void Silencia();
    void GaranteAberto();
    void ExigeAberto(const char* origem) const;
    void Executa(const QString& sql, const QVariantList& valores, const Abertura& a);
    void Reexecuta();
    // `escrita`: the table the fields write to, empty when none does.
    void PassaCampos(const QSqlQuery& q, const QString& from, const QString& escrita, const QString& posicoes,
                     bool novoModelo);
    void PreparaEscritor(const QString& from);
    GTable* TabelaEsquema(const QString& nome) const;

    // The fetch: 5000 rows a step; whoever needs rows not fetched yet fetches them.
    bool BuscaLote(int quantidade);
    void CompletaBusca();
    void PassoBusca();
    void FinalizaFetch();
    // Tells the form given by SetForm (a failure there is ignored), or else raises the signal.
    void Notifica(void (RecordsetNotificacao::*doForm)(qint32), void (GRecordSet::*sinal)(qint32), qint32 n);
    // CompletaBusca where no caller can be told: a failure is kept for the walk (ErroBusca).
    void TerminaBusca() noexcept;
    void AntesDeTransacao();
    // The database is about to close its connection: the rows still to be fetched come in
    // now (or the fetch is dropped on a failure, kept in ErroBusca) and the connection is let go.
    void AoFecharConexao();
    // Stops the fetch where it is and lets go of its statement and connection.
    void SoltaBusca() noexcept;
    // The database is being deleted: nothing of it may be touched any more.
    void AoPerderBanco() noexcept;
    // The database's schema is about to be replaced by `novas`: a schema table in use is
    // taken again from them by name.
    void AoTrocarEsquema(GTables* novas);
    void MapeiaColunas();

    // The view: the rows that pass the Filter, in Sort order.
    void RefazVisao(bool manterPosicao);
    void AplicaOrdem();
    // Sorts rows (positions in the store) by a sort list, as Sort orders the view.
    void OrdenaLinhas(std::vector<int>& linhas, const QString& ordem) const;
    void AplicaSort();
    QString SortDoIndice(const QString& indice) const;
    bool GaranteLinha(qint64 posicao);
    const LinhaRecordset* LinhaAtual() const;
    int IndiceAtual() const;
    qint64 PosicaoDaLinha(int linha) const;
    void AtualizaNoMatch();
    FiltroRecordset CompilaFiltro(const QString& texto) const;
    // True when the view holds every row left, as RefazVisao last made it.
    bool VisaoAtual() const;

    // The plain-mode seek over the rows held: the first row in key order that the seek's
    // comparison matches (a position in the store), or -1.
    int LinhaDaBusca(const BuscaChave& busca, const QList<const GColumn*>& colunas, const QString& operador,
                     const QVariantList& valores);
    // Every row of the store in the order of a sort list, built once and kept while the
    // rows stay as they are.
    const std::vector<int>& OrdemDaBusca(const QString& ordem);

    // Columns and values.
    QVariant ValorPorNome(const QString& nome);
    // Any read the walk's short path does not take.
    QVariant ValorLento(const QVariant& Index);
    GColumn* Coluna(const QVariant& Index) const;
    // Coluna, null where it raises.
    GColumn* ColunaDoModelo(const QVariant& Index) const;
    int CampoDaColuna(const GColumn* coluna) const;
    // Coluna, and its field's position (-1 when the rows have none), for FieldValue.
    GColumn* ColunaLida(const QVariant& Index, int& campo) const;
    void EsqueceNomesLidos() const;
    static QVariant ValorVazio(const QVariant& v, qint32 tipo);

    // Writing.
    bool ModoGerado() const;
    bool EmEdicao() const;
    bool EmTransacao() const;
    bool Gravavel() const;
    void ExigeGravavel(const char* origem) const;
    void SalvaPosicao();
    QList<RecordsetEscrita::Valor> ChaveGerada(bool dosBuffers) const;
    QList<RecordsetEscrita::Valor> ChaveDosValores(const QVector<QVariant>& valores) const;
    // The key, and the original values of the columns the write changes (`alterados`; every
    // column with UpdateCriteria 1, or when there is no key; none for a delete).
    QList<RecordsetEscrita::Valor> Criterio(QList<RecordsetEscrita::Valor> chave,
                                            const QVector<QVariant>& originais,
                                            const QVector<bool>* alterados) const;
    void UpdateGerado();
    void UpdateDireto();
    bool RelePorChave(int linha);
    bool PosicionaPorChave(const QList<RecordsetEscrita::Valor>& chave);
    void RemoveLinhaAtual();

    void AoIniciar();
    void AoConfirmar();
    void AoDesfazer();

    // State of the query.
    QPointer<GDataBase> banco_;
    std::shared_ptr<LeituraRestrita> leitura_;
    // A database was set and has been deleted since.
    bool bancoPerdido_ = false;
    QMetaObject::Connection avisoFechamento_;
    QMetaObject::Connection avisoEsquema_;
    QMetaObject::Connection avisoPerda_;
    QPointer<GBdTrans> trans_;
    QString source_;
    QString selectColumns_;
    QString where_;
    QString orderBy_;
    qint32 top_ = -1;
    QString externalWhere_;
    QString externalOrderBy_;
    qint32 externalTop_ = -1;
    QString sort_;
    QString index_;
    qint32 cursorType_ = -1;
    qint32 lockType_ = -1;
    qint32 options_ = -1;
    qint32 updateCriteria_ = -1;
    QString rsSource_;
    QVariantList valoresRsSource_;
    QVariantList valoresAbertura_;
    Abertura abertura_;
    std::shared_ptr<GTable> table_;
    quint64 geracaoColunas_ = 0;
    qint16 status_ = 1;
    bool noMatch_ = true;
    bool asyncComplete_ = false;
    qint32 buscados_ = 0;
    RecordsetNotificacao* form_ = nullptr;
    QStringList relacoes_;
    bool sourceDefinido_ = false;
    bool ptab_ = false;
    QVariant marcadorSalvo_;
    QVariant posicaoSalva_;
    QHash<QString, std::shared_ptr<BuscaChave>> cacheBusca_;

    // Generated-write mode: templates for the FROM table, the key index and its columns.
    bool temModelos_ = false;
    QString indiceChave_;
    QStringList colunasChave_;
    QStringList colunasAdicionadas_;
    QList<RecordsetEscrita::Valor> chaveEditada_;

    // Writes: the table, its fields that may be written and the key that finds a row.
    QString tabelaEscrita_;
    QVector<bool> campoGravavel_;
    QVector<ColunaChave> chaveEscrita_;
    std::unique_ptr<RecordsetEscrita> escrita_;
    QString ultimoComando_;
    QVariantList ultimosValores_;

    // The rows.
    std::shared_ptr<RecordsetDados> dados_;
    QHash<const GColumn*, int> campoDaColuna_;
    mutable QHash<QString, GColumn*> colunaPorNome_;
    // The few names a walk over the rows reads again at every row, compared as they stand
    // before any hashing.
    struct NomeLido {
        QString nome;
        GColumn* coluna = nullptr;
        int campo = -1;
    };
    mutable std::array<NomeLido, 8> nomesLidos_;
    mutable unsigned proximoNomeLido_ = 0;
    std::vector<int> visao_;
    struct EstadoVisao {
        size_t linhas;
        quint64 mudancas;
        quint64 exclusoes;
    };
    std::optional<EstadoVisao> visaoFeita_;
    struct OrdemBusca {
        QString ordem;
        const RecordsetDados* dados;
        quint64 mudancas;
        std::vector<int> linhas;
    };
    std::optional<OrdemBusca> ordemBusca_;
    mutable std::vector<qint64> posicaoNaVisao_;
    qint64 pos_ = -1;
    bool atualExcluida_ = false;
    QVariant marcadorExcluido_;
    FiltroRecordset filtro_;
    QString filtroTexto_;
    QString ordemAtiva_;

    // The fetch in progress.
    std::unique_ptr<QSqlQuery> consulta_;
    std::unique_ptr<LeitorLinhas> leitor_;
    QSqlDatabase conexaoBusca_;
    QTimer passo_;
    std::optional<GErro> erroBusca_;
    bool notificouFim_ = true;

    // The pending row of an add or edit outside the generated-write mode; the originals (the
    // row as the caller was shown it, in either mode) are what a save compares with.
    QVector<QVariant> buffer_;
    QVector<QVariant> originais_;
    QVector<bool> alterado_;
    int linhaEditada_ = -1;
};

// True when the recordset stands on a row: it holds rows and is neither before the first nor
// after the last.
bool TemLinhaAtual(GRecordSet* rs);

} // namespace zorv
