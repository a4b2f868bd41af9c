/*
 * Rebuilds the rows of the SYS~Sequencial counter table after a database repair. ReparaBD asks for
 * confirmation, lets the connection repair itself, reopens the database and then calls
 * ReconstroiContadores. ReconstroiContadores reads the old counter rows and deletes them all in
 * one transaction. It then runs ArrumaSequencia for each table of ContadoresReparados and writes
 * back the old rows of any table whose rebuild failed. ArrumaSequencia first tries one engine-side
 * INSERT ... SELECT, and otherwise gathers maxima in a QMap and inserts them in batches.
 */
#include "ReparacaoBanco.h"

#include <algorithm>

#include <QMap>
#include <QSqlQuery>

#include "CaixaMensagem.h"
#include "Ampulheta.h"
#include "ClausulasSQL.h"
#include "DBox.h"
#include "ErrosBanco.h"
#include "GColumn.h"
#include "GDataBase.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GuardaTransacao.h"
#include "MotorBanco.h"
#include "Numeros.h"
#include "Recursos.h"
#include "Sequencial.h"
#include "Sessao.h"
#include "TipoColuna.h"
#include "mdiZORV.h"
#include "modZORV.h"

namespace zorv {
namespace {

// Value of SYS~Tabela in the single row that makes VerificaMarcaAdaptador start the repair.
const QString kMarcaAdaptador = QStringLiteral("SYS~BD~Radevado");
// The eight counter columns in the order LeContadores reads them and RegravaContadores binds them
// back. Both rely on this order, and RegravaContadores writes eight placeholders to match the
// count.
const QStringList kColunasContador{
    QStringLiteral("SYS~Tabela"),   QStringLiteral("SYS~Campo"),         QStringLiteral("SYS~Chave"),
    QStringLiteral("SYS~Valor"),    QStringLiteral("SYS~ValorAnterior"), QStringLiteral("SYS~Estacao"),
    QStringLiteral("SYS~Identificacao"), QStringLiteral("SYS~Pendentes")};

// Bracket-quotes each name and joins them with commas. An empty list gives an empty string, which
// ArrumaSequencia takes as a counter with no parent key.
QString ListaColunas(const QStringList& nomes) {
    QStringList r;
    for (const QString& n : nomes)
        r.append(ColocaColchetes(n));
    return r.join(QStringLiteral(", "));
}

const GTable& TabelaDoEsquema(const GDataBase& banco, const QString& nome) {
    // A missing table throws GErro instead of answering null. ArrumaSequencia's catch then shows
    // the error box, and the caller keeps that table's old counters.
    const GTable* t = banco.Tables().Item(nome);
    if (!t) throw GErro(3078, QStringLiteral("ArrumaSequencia"), QStringLiteral("Tabela não encontrada: ") + nome);
    return *t;
}

const GColumn& ColunaDoEsquema(const GTable& t, const QString& nome) {
    // A missing column throws the same way, naming table and column in the message.
    const GColumn* c = t.Columns().Item(nome);
    if (!c)
        throw GErro(3265, QStringLiteral("ArrumaSequencia"),
                    QStringLiteral("Coluna não encontrada: ") + t.Name() + QLatin1Char('.') + nome);
    return *c;
}

// The stored text of a rebuilt value: a number column whose mask holds "9" keeps the
// mask's width in zeros on the left, cut to the column's size.
QString TextoReconstruido(const GColumn& col, double maximo) {
    const QString texto = CStr(maximo);
    if (col.ColumnType() == TIPO_TEXTO || !col.Mask().contains(QLatin1Char('9'))) return texto;
    QString mascara = col.Mask();
    mascara.replace(QLatin1Char('9'), QLatin1Char('0'));
    // Example: maximum 42, mask "9999", size 4 gives "0000" + "42" = "000042", and right(4) keeps
    // "0042".
    return (mascara + texto).right(int(col.Size()));
}

// Rebuilt counters written by one statement (four values each, well within every engine's
// limit on bound values).
constexpr int kContadoresPorComando = 100;

// Builds one row group of four placeholders, plus one more group per extra counter. For example,
// linhas 3 gives twelve placeholders. linhas must be at least 1, since the loop adds linhas - 1
// groups.
QString ComandoInclusaoContadores(int linhas) {
    QString sql = QStringLiteral(
        "INSERT INTO [SYS~Sequencial] ([SYS~Tabela], [SYS~Campo], [SYS~Chave], [SYS~Valor]) VALUES (?, ?, ?, ?)");
    // Each extra ", (?, ?, ?, ?)" is 14 characters, so one reservation holds the whole statement.
    sql.reserve(sql.size() + 14 * linhas);
    for (int i = 1; i < linhas; ++i)
        sql += QStringLiteral(", (?, ?, ?, ?)");
    return sql;
}

// The whole rebuild as one INSERT ... SELECT, for the counters the engine writes with the same
// rows as the loop in ArrumaSequencia: on SQLite, a number counted within one text parent key.
bool MotorReconstroi(const GDataBase& banco, const GTable& tabela, const GColumn& col,
                     const QStringList& pais) {
    // Only SQLite, a numeric counted column and exactly one parent key qualify. In any other case
    // ArrumaSequencia runs its C++ loop.
    if (banco.MotorDoBanco().Tipo() != BANCO_SQLITE || col.ColumnType() != TIPO_NUMERICO || pais.size() != 1)
        return false;
    // A missing parent column throws here, and ArrumaSequencia's catch reports it.
    const qint32 tipoPai = ColunaDoEsquema(tabela, pais.first()).ColumnType();
    if (tipoPai != TIPO_TEXTO && tipoPai != TIPO_MEMO) return false;
    // The mask is counted in characters by the engine, in UTF-16 units by TextoReconstruido.
    const QString mascara = col.Mask();
    const bool ascii =
        std::all_of(mascara.cbegin(), mascara.cend(), [](QChar c) { return c.unicode() < 0x80; });
    // With a 9 in the mask, SQL substr counts characters while TextoReconstruido counts UTF-16
    // units. An ASCII-only mask keeps both counts equal, and a positive size keeps the negative
    // substr offset nonzero.
    return !mascara.contains(QLatin1Char('9')) || (ascii && int(col.Size()) >= 1);
}

// Writes the counters of a MotorReconstroi table. A group whose key or value the loop would
// write otherwise (a parent empty, not plain text or longer than a counter key, a maximum not a
// whole number of at most 15 digits) is written with no key: false then, and the caller rolls
// back.
bool ReconstroiNoMotor(GDataBase& banco, const GColumn& col, const QString& vgTabela, const QString& vgCp,
                       const QString& pai) {
    const MotorBanco& motor = banco.MotorDoBanco();
    // The parent column and the MAX expression are quoted by the engine's own identifier rule,
    // since both go straight into the statement text.
    const QString p = motor.Identificador(pai);
    const QString maximo = QStringLiteral("MAX(") + motor.Identificador(vgCp) + QLatin1Char(')');
    // The bytes bound from above the UTF-16 length ChaveSequencial cuts at 100; an empty parent
    // gives the loop no key at all.
    const QString simples =
        QStringLiteral("typeof(%1) = 'text' AND length(CAST(%1 AS BLOB)) BETWEEN 1 AND 100 AND "
                       "typeof(%2) = 'integer' AND %2 BETWEEN -999999999999999 AND "
                       "999999999999999")
            .arg(p, maximo);
    // Written as literals, as the engine's own texts: a bound text without its terminator is
    // copied again for each row's length check.
    const auto literal = [](QString t) {
        // Doubles every single quote, so a'b becomes 'a''b'.
        return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    };
    QString texto = QStringLiteral("CAST(") + maximo + QStringLiteral(" AS TEXT)");
    if (col.Mask().contains(QLatin1Char('9'))) {
        QString zeros = col.Mask();
        zeros.replace(QLatin1Char('9'), QLatin1Char('0'));
        // Example: mask "999", size 3, maximum 7 gives '000' || 7 = "0007", and substr(..., -3)
        // keeps "007". This is the same text TextoReconstruido builds.
        texto = QStringLiteral("substr(%1 || %2, -%3)").arg(literal(zeros), maximo).arg(int(col.Size()));
    }
    // A group left without a key is rolled back with its value: that value needs no check.
    banco.Execute(
        QStringLiteral("INSERT INTO \"SYS~Sequencial\" (\"SYS~Tabela\", \"SYS~Campo\", \"SYS~Chave\", "
                       "\"SYS~Valor\") SELECT ") +
            literal(vgTabela) + QStringLiteral(", ") + literal(vgCp) + QStringLiteral(", CASE WHEN ") +
            simples + QStringLiteral(" THEN ") + p + QStringLiteral(" END, ") + texto +
            QStringLiteral(" FROM ") + motor.Identificador(vgTabela) + QStringLiteral(" GROUP BY ") + p +
            QStringLiteral(" HAVING ") + maximo + QStringLiteral(" IS NOT NULL"),
        true);
    // A row with a null key means at least one group failed the simples test. The caller then
    // drops this attempt and the C++ loop writes the table instead.
    QSqlQuery q =
        banco.Execute(QStringLiteral("SELECT 1 FROM \"SYS~Sequencial\" WHERE \"SYS~Tabela\" = ? AND "
                                     "\"SYS~Campo\" = ? AND \"SYS~Chave\" IS NULL"),
                      {vgTabela, vgCp}, true);
    return !q.next();
}

using LinhaContador = QVariantList;

// Reads every counter row before ReconstroiContadores deletes them, keeping all eight values of
// each row so that a failed table can be restored exactly.
QList<LinhaContador> LeContadores(GDataBase& banco) {
    QList<LinhaContador> r;
    QSqlQuery q = banco.Execute(QStringLiteral("SELECT ") + ListaColunas(kColunasContador) +
                                QStringLiteral(" FROM [SYS~Sequencial]"));
    while (q.next()) {
        LinhaContador l;
        for (int i = 0; i < kColunasContador.size(); ++i)
            l.append(q.value(i));
        r.append(l);
    }
    return r;
}

// Writes back only the saved rows whose SYS~Tabela equals the table, ignoring case. Each row binds
// its eight values to the eight placeholders.
void RegravaContadores(GDataBase& banco, const QList<LinhaContador>& linhas, const QString& tabela) {
    const QString sql = QStringLiteral("INSERT INTO [SYS~Sequencial] (") + ListaColunas(kColunasContador) +
                        QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const LinhaContador& l : linhas)
        if (l.value(0).toString().compare(tabela, Qt::CaseInsensitive) == 0) banco.Execute(sql, l);
}

// Closes the database quietly and ends the event loop with exit code 1. Each caller returns right
// after this call.
void EncerraPrograma() {
    FechaBancoDadosSilencioso();
    QCoreApplication::exit(1);
}

void Bipe() {
    // Beeps only when the application object is a QApplication, so a plain QCoreApplication makes
    // no widget call.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

} // namespace

const QList<ContadorTabela>& ContadoresReparados() {
    // A function-local static built on the first call and walked in this order by
    // ReconstroiContadores. An empty parent list means one counter for the whole table.
    static const QList<ContadorTabela> lista{
        {QStringLiteral("Clientes"), QStringLiteral("Código do cliente"), {}},
        {QStringLiteral("Contas a pagar"), QStringLiteral("Código conta pagar"), {}},
        {QStringLiteral("Contas a receber"), QStringLiteral("Código conta receber"), {}},
        {QStringLiteral("Dados da baixa cr"), QStringLiteral("Lançamento"), {QStringLiteral("Código conta receber")}},
        {QStringLiteral("Entradas avulsas"), QStringLiteral("Id"), {}},
        {QStringLiteral("Fornecedores"), QStringLiteral("Código do fornecedor"), {}},
        {QStringLiteral("Itens da nota de entrada"), QStringLiteral("Item"), {QStringLiteral("Código da entrada")}},
        {QStringLiteral("Itens da os"), QStringLiteral("Seq"), {QStringLiteral("Código da os")}},
        {QStringLiteral("Itens do orçamento"), QStringLiteral("Seq"), {QStringLiteral("Código do orçamento")}},
        {QStringLiteral("Movimentação do estoque"), QStringLiteral("Id"), {}},
        {QStringLiteral("Nota de entrada"), QStringLiteral("Código da entrada"), {}},
        {QStringLiteral("Orçamento"), QStringLiteral("Código do orçamento"), {}},
        {QStringLiteral("Ordem de serviço"), QStringLiteral("Código da os"), {}},
        {QStringLiteral("Pagamentos"), QStringLiteral("Seq"), {QStringLiteral("Código da os")}},
        {QStringLiteral("Pagamentos da entrada"), QStringLiteral("Parcela"), {QStringLiteral("Código da entrada")}},
        {QStringLiteral("Peças ou serviços"), QStringLiteral("Código da peça"), {}},
        {QStringLiteral("Saídas avulsas"), QStringLiteral("Id"), {}},
    };
    return lista;
}

bool ArrumaSequencia(GDataBase& banco, const QString& vgTabela, const QString& vgCp, const QStringList& vgCpChv) {
    try {
        // Confirmed only on the two success paths. A GErro thrown anywhere below leaves it
        // unconfirmed, so this call's writes are not kept.
        GuardaTransacao guarda(banco);
        const GTable& tabela = TabelaDoEsquema(banco, vgTabela);
        const GColumn& col = ColunaDoEsquema(tabela, vgCp);
        // Looking up the parent types first makes a missing parent throw before any write.
        // ValorDoBanco needs these types to convert each key part.
        QList<qint32> tiposPais;
        for (const QString& p : vgCpChv)
            tiposPais.append(ColunaDoEsquema(tabela, p).ColumnType());
        const bool texto = col.ColumnType() == TIPO_TEXTO || col.ColumnType() == TIPO_MEMO;
        if (MotorReconstroi(banco, tabela, col, vgCpChv)) {
            // Inner guard around the engine attempt. When ReconstroiNoMotor answers false, this
            // guard goes unconfirmed and the loop below rebuilds the same table from the start.
            GuardaTransacao tentativa(banco);
            if (ReconstroiNoMotor(banco, col, vgTabela, vgCp, vgCpChv.first())) {
                tentativa.Confirma();
                guarda.Confirma();
                return true;
            }
        }
        const QString pais = ListaColunas(vgCpChv);
        const QString contada = ColocaColchetes(vgCp);
        const QString origem = ColocaColchetes(vgTabela);
        // A text key is counted in C++ by its numeric value ("10" above "9"); a number key's
        // maximum comes from the engine, grouped by the parent key.
        QString sql;
        if (texto)
            sql = QStringLiteral("SELECT ") + (pais.isEmpty() ? QString() : pais + QStringLiteral(", ")) + contada +
                  QStringLiteral(" FROM ") + origem + QStringLiteral(" WHERE ") + contada + QStringLiteral(" IS NOT NULL");
        else if (pais.isEmpty())
            sql = QStringLiteral("SELECT MAX(") + contada + QStringLiteral(") FROM ") + origem;
        else
            sql = QStringLiteral("SELECT ") + pais + QStringLiteral(", MAX(") + contada + QStringLiteral(") FROM ") +
                  origem + QStringLiteral(" GROUP BY ") + pais;
        const MotorBanco& motor = banco.MotorDoBanco();
        QMap<QString, double> maximos;
        {
            QSqlQuery q = banco.Execute(sql);
            // n is the index of the counted value in each row; the parent columns take indexes 0
            // to n-1.
            const int n = int(vgCpChv.size());
            QVariantList partes;
            partes.reserve(n);
            while (q.next()) {
                const QVariant v = q.value(n);
                // Null values, such as an empty table's MAX or a null text key, produce no
                // counter.
                if (v.isNull()) continue;
                partes.clear();
                for (int i = 0; i < n; ++i)
                    partes.append(motor.ValorDoBanco(q.value(i), tiposPais[i]));
                // Parent values are converted by the engine's rule for their column type before
                // ChaveSequencial builds the key. Groups that end up with the same key merge and
                // keep the larger maximum.
                const QString chave = ChaveSequencial(partes);
                const double valor = texto ? Val(v.toString()) : v.toDouble();
                auto it = maximos.find(chave);
                // Example for a text column with values "5", "10" and "9" under one key: 5 is
                // inserted, 10 replaces it, and 9 is not larger so 10 stays.
                if (it == maximos.end())
                    maximos.insert(chave, valor);
                else if (valor > *it)
                    *it = valor;
            }
        }
        // The whole-table key is written as " " itself: a column default may differ. The rows go
        // in by groups, one statement each: a statement per counter cost more than the reading.
        QVariantList valores;
        // Sends the collected counters as one statement and does nothing when none are waiting.
        // valores.size() / 4 is the number of counters.
        const auto inclui = [&] {
            if (valores.isEmpty()) return;
            banco.Execute(ComandoInclusaoContadores(int(valores.size() / 4)), valores);
            valores.clear();
        };
        for (auto it = maximos.cbegin(); it != maximos.cend(); ++it) {
            valores << vgTabela << vgCp << it.key() << TextoReconstruido(col, it.value());
            // Example: 250 counters go out as 100 and 100 inside the loop, and the last 50 through
            // the call after it.
            if (valores.size() == 4 * kContadoresPorComando) inclui();
        }
        inclui();
        guarda.Confirma();
        return true;
    } catch (const GErro& e) {
        // Schema and statement errors are shown in the shared error box with this function's name
        // and the error number. The origin names the main window only when the session has one.
        DBox& box = DBox::Instancia();
        box.FunctionName(QStringLiteral("ArrumaSequencia"));
        box.NumErro(e.Numero());
        if (auto* principal = sessao().Principal.data())
            box.Origem = QStringLiteral("mdiZORV - ") + principal->windowTitle();
        box.Show();
        return false;
    }
}

QStringList ReconstroiContadores(GDataBase& banco) {
    // Read before the guard opens and the rows are deleted. Since ArrumaSequencia leaves nothing
    // of a failed rebuild, RegravaContadores writes each old key back without duplicating one.
    const QList<LinhaContador> antigos = LeContadores(banco);
    QStringList mantidas;
    GuardaTransacao guarda(banco);
    banco.Execute(QStringLiteral("DELETE FROM [SYS~Sequencial]"));
    for (const ContadorTabela& c : ContadoresReparados()) {
        if (ArrumaSequencia(banco, c.tabela, c.campo, c.pais)) continue;
        RegravaContadores(banco, antigos, c.tabela);
        mantidas.append(c.tabela);
    }
    guarda.Confirma();
    return mantidas;
}

void ReparaBD() {
    Bipe();
    // Any answer other than yes ends here; the second button is the default.
    if (CaixaMensagem(CarregaResString(36), CAIXA_SIM_NAO | CAIXA_EXCLAMACAO | CAIXA_SEGUNDO_PADRAO,
                      CarregaResString(35)) != RESPOSTA_SIM)
        return;
    Sessao& s = sessao();
    Ampulheta ampulheta;
    try {
        GDataBase* banco = s.Conexao.Item(1);
        // Connection 1 is the one repaired and, after reopening, the one rebuilt.
        if (!banco) throw GErro(kErroObjetoFechado, QStringLiteral("ReparaBD"), QString());
        const QString falha = banco->ReparaBD();
        // A non-empty text from the repair is its failure message. It is shown, and the program
        // exits without reopening the database.
        if (!falha.isEmpty()) {
            ampulheta.Solta();
            CaixaMensagem(falha, CAIXA_PARE);
            EncerraPrograma();
            return;
        }
        // The database is closed and opened again before the rebuild; if reopening fails, the
        // program exits.
        FechaBancoDados();
        if (!AbreBancoDados(false)) {
            ampulheta.Solta();
            Bipe();
            CaixaMensagem(CarregaResString(1130), CAIXA_PARE);
            EncerraPrograma();
            return;
        }
        // Connection 1 is looked up again after reopening instead of reusing the pointer taken
        // before closing.
        const QStringList mantidas = ReconstroiContadores(*s.Conexao.Item(1));
        ampulheta.Solta();
        Bipe();
        QString texto = CarregaResString(37);
        // Tables that kept their old counters are listed after the success text.
        if (!mantidas.isEmpty()) texto += QStringLiteral("\n\n") + CarregaResString(39) + QLatin1Char(' ') + mantidas.join(QStringLiteral(", "));
        CaixaMensagem(texto, CAIXA_INFORMACAO, CarregaResString(38));
    } catch (const GErro& e) {
        const long n = e.Numero();
        // Three error numbers share one message; any other number shows the generic message
        // followed by the number. Either way the database is reopened, and only a failed reopening
        // ends the program.
        const QString texto = n == 3356 || n == 3196 || n == kErroArquivoEmUso
                                  ? CarregaResString(130)
                                  : CarregaResString(120) + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
        ampulheta.Solta();
        Bipe();
        CaixaMensagem(texto, CAIXA_EXCLAMACAO);
        if (!AbreBancoDados(false)) {
            CaixaMensagem(CarregaResString(1130), CAIXA_PARE);
            EncerraPrograma();
        }
    }
}

bool VerificaMarcaAdaptador() {
    GRecordSet* rs = sessao().g_sequencial.get();
    if (!rs) return false;
    try {
        // Any GErro while opening or reading answers false and skips the repair. The repair runs
        // only for exactly one row whose SYS~Tabela equals the marker.
        rs->OpenRecordSet();
        rs->Requery();
        if (rs->RecordCount() != 1) return false;
        rs->MoveFirst();
        if (rs->FieldValue(QStringLiteral("SYS~Tabela")).toString() != kMarcaAdaptador) return false;
    } catch (const GErro&) {
        return false;
    }
    ReparaBD();
    return true;
}

} // namespace zorv
