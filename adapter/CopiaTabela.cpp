/*
 * Copies one old table's rows into a new table, one INSERT per row, with each mapped value
 * converted through ConverteValor. The mapping in estado gives, for each index up to vgMaxCampo, a
 * source (a field name or a constant) and the new field's name. A GuardaTransacao spans the whole
 * table and is confirmed only when the loop ends with no cancel. Each row runs in its own
 * BeginTrans/CommitTrans, so a failing row is rolled back and logged while the copy goes on. On
 * SQLite, text columns are also read as raw bytes, so a value that is not UTF-8 can be read as
 * Windows-1252.
 */
#include "CopiaTabela.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "ConversaoValor.h"
#include "DecisoesRadevacao.h"
#include "Embaralha.h"
#include "ErrosBanco.h"
#include "GDataBase.h"
#include "GuardaTransacao.h"
#include "LogCopia.h"
#include "MotorBanco.h"
#include "SenhasUsuario.h"
#include "Win1252.h"
#include "modRadeva.h"

namespace zorv {

namespace {

const QString kPrefixoSenha = QStringLiteral("PW~");
const QString kCampoSenha = QStringLiteral("PW~SENHA");

// Compares the first three characters up to case, so "pw~x" counts.
bool ComPrefixoSenha(const QString& nome) {
    return nome.left(3).toUpper() == kPrefixoSenha;
}

// An old password-table column: the older scrambled form becomes the current one; the
// password column itself keeps a hash. A Null stays Null.
QVariant Recodifica(const QVariant& antigo, const QString& campoNovo) {
    if (!antigo.isValid() || antigo.isNull()) return QVariant();
    const QString texto = antigo.toString();
    // The PW~SENHA column gets a hash; every other PW~ column is scrambled again and encoded.
    if (campoNovo.toUpper() == kCampoSenha) return HashDeSenhaEmbaralhada(texto);
    return CodificaTexto(EmbaralhaSenha(texto));
}

// SQLite hands text over as UTF-8 and replaces the bytes that are not; an old database may hold
// the system's 8-bit text. Each text column is read a second time as its raw bytes (the
// columns after the row's own), so such a value can be read as Windows-1252 instead.
struct TextosBrutos {
    QString sql;
    QHash<QString, QString> coluna; // old column name (upper-cased) -> the column of its raw bytes
};

TextosBrutos ComTextosBrutos(const QSqlDatabase& antigo, const QString& origemSql,
                             const TabelaFisica& tabela) {
    // With no raw columns the statement stays origemSql unchanged, as on any driver other than
    // QSQLITE.
    TextosBrutos t{origemSql, {}};
    if (antigo.driverName() != QLatin1String("QSQLITE")) return t;
    QString extras;
    for (const CampoFisico& c : tabela.Campos) {
        if (c.Tipo != CAMPO_TEXTO && c.Tipo != CAMPO_MEMO) continue;
        // Raw columns are named ~bruto~0, ~bruto~1 and so on, in the order of the text columns.
        const QString nome = QStringLiteral("~bruto~") + QString::number(t.coluna.size());
        extras += QStringLiteral(", CAST(q.") + MotorBanco::Aspas(c.Nome) + QStringLiteral(" AS BLOB) AS ") +
                  MotorBanco::Aspas(nome);
        t.coluna.insert(c.Nome.toUpper(), nome);
    }
    // Wrapping origemSql as a subquery keeps the row's own columns first (q.*) and places the raw
    // copies after them.
    if (!extras.isEmpty())
        t.sql = QStringLiteral("SELECT q.*") + extras + QStringLiteral(" FROM (") + origemSql +
                QStringLiteral(") AS q");
    return t;
}

// Text that is not UTF-8 does not survive the way through UTF-16 and back.
bool Utf8Valido(const QByteArray& bytes) {
    // Valid UTF-8 returns the same bytes. Invalid bytes are replaced on the way in, so the
    // comparison fails.
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// The row's key as the log names it: its key columns' values, else its ordinal.
QString ChaveDaLinha(const QSqlQuery& fonte, const QSqlRecord& registro, const TabelaFisica& tabela,
                     qint64 ordinal) {
    QStringList partes;
    for (const CampoFisico& c : tabela.Campos)
        if (c.Chave) partes << fonte.value(registro.indexOf(c.Nome)).toString();
    // Example: key values 7 and A give "7/A"; a table with no key column gives the ordinal, such
    // as "15".
    return partes.isEmpty() ? QString::number(ordinal) : partes.join(QLatin1Char('/'));
}

} // namespace

bool CopiaTabela(const QSqlDatabase& antigo, const QString& origemSql, const QString& nomeOrigem,
                 const TabelaFisica& tabelaAntiga, GDataBase& novo, const TabelaFisica& tabelaNova,
                 EstadoRadeva& estado, LogCopia& log, DecisoesRadevacao& decisoes) {
    const MotorBanco& motor = novo.MotorDoBanco();
    QSqlQuery fonte(antigo);
    fonte.setForwardOnly(true);
    const TextosBrutos brutos = ComTextosBrutos(antigo, origemSql, tabelaAntiga);
    if (!fonte.exec(brutos.sql))
        throw ErroDoBanco(fonte.lastError(), kErroFalhaGenerica, QStringLiteral("CopiaTabela"));
    const QSqlRecord registroFonte = fonte.record();
    // Re-encoding applies only when the chosen source table's name starts with PW~.
    const bool recodifica = ComPrefixoSenha(estado.vgTabelaOrigem);

    // The guard is confirmed only at the end, so an early return or a thrown error leaves the
    // table's transaction unconfirmed.
    GuardaTransacao transacao(novo);
    qint64 registro = 0;
    for (;;) {
        const bool temLinha = fonte.next();
        if (!temLinha) {
            // A failed read is logged against registro + 1, the row that could not be fetched, and
            // it ends the copy of this table.
            if (fonte.lastError().isValid())
                log.Registra(registro + 1, nomeOrigem, tabelaNova.Nome,
                             ErroDoBanco(fonte.lastError(), kErroFalhaGenerica, QString()).Numero(),
                             fonte.lastError().text());
            break;
        }
        ++registro;
        // Pending events run here, so a cancel can set vgEstado before the per-field check below.
        decisoes.Cede();
        QStringList colunas;
        QVariantList valores;
        struct Corte {
            QString campo;
            int de, para;
        };
        QList<Corte> cortes;
        for (int i = 0; i <= estado.vgMaxCampo; ++i) {
            // A cancel seen mid-row returns before this row is inserted.
            if (estado.vgEstado != ESTADO_RODANDO) return false;
            const QString& origem = estado.vgCamposOrigem.at(i);
            // An empty source means the new field is not mapped and is left out of the INSERT.
            if (origem.isEmpty()) continue;
            const QString& nomeNovo = estado.vgCamposNovos.at(i);
            const CampoFisico* campoNovo = tabelaNova.Campo(nomeNovo);
            if (!campoNovo) continue;
            try {
                QVariant v;
                int tipoOrigem = CAMPO_DESCONHECIDO;
                bool direto = false;
                // vgEhCampo tells a field name from a constant text.
                if (estado.vgEhCampo.at(i)) {
                    const CampoFisico* campoAntigo = tabelaAntiga.Campo(origem);
                    const int pos = registroFonte.indexOf(campoAntigo ? campoAntigo->Nome : origem);
                    // A source name missing from the old structure is looked up in the result as
                    // given and read as text.
                    tipoOrigem = campoAntigo ? campoAntigo->Tipo : CAMPO_TEXTO;
                    QVariant lido = fonte.value(pos);
                    // The raw bytes are checked only for non-Null values of text columns found in
                    // tabelaAntiga.
                    if (const auto b =
                            brutos.coluna.constFind(campoAntigo ? campoAntigo->Nome.toUpper() : QString());
                        b != brutos.coluna.cend() && !lido.isNull()) {
                        const QByteArray bytes = fonte.value(registroFonte.indexOf(*b)).toByteArray();
                        if (!Utf8Valido(bytes)) {
                            lido = DeWin1252(bytes);
                            log.Registra(registro, nomeOrigem, tabelaNova.Nome, 0,
                                         QStringLiteral("Chave %1, campo %2: convertido de Windows-1252.")
                                             .arg(ChaveDaLinha(fonte, registroFonte, tabelaAntiga, registro),
                                                  campoAntigo->Nome));
                        }
                    }
                    v = ValorLido(lido, tipoOrigem);
                    // Only a PW~ column fed from a non-PW~ source is re-encoded. A Null result is
                    // written straight as Null and skips ConverteValor, so it does not become "".
                    if (recodifica && ComPrefixoSenha(nomeNovo) && !ComPrefixoSenha(origem)) {
                        v = Recodifica(v, nomeNovo);
                        tipoOrigem = CAMPO_TEXTO;
                        direto = !v.isValid();
                    } else if (nomeNovo.toUpper() == kCampoSenha && v.isValid() && !v.toString().isEmpty() &&
                               !EhHashSenha(v.toString())) {
                        v = HashDeSenhaCodificada(v.toString());
                    }
                } else {
                    // A constant goes on as its mapping text, and ConverteValor reads it as
                    // CAMPO_DESCONHECIDO.
                    v = origem;
                }
                QVariant escrito;
                if (!direto) {
                    const ValorConvertido c = ConverteValor(v, tipoOrigem, *campoNovo);
                    if (c.TamanhoOriginal >= 0)
                        cortes.append({campoNovo->Nome, c.TamanhoOriginal, campoNovo->Tamanho});
                    escrito = c.Valor;
                }
                colunas.append(motor.Identificador(campoNovo->Nome));
                valores.append(motor.ValorParaBanco(escrito));
            } catch (const GErro& e) {
                log.Registra(registro, nomeOrigem, tabelaNova.Nome, e.Numero(), e.Descricao());
            }
        }
        // Cut texts are logged after every field of the row is done, one line for each cut.
        for (const Corte& c : cortes)
            log.Registra(registro, nomeOrigem, tabelaNova.Nome, kErroCampoPequeno,
                         QStringLiteral("Texto cortado no campo %1: %2 caracteres para %3.")
                             .arg(c.campo)
                             .arg(c.de)
                             .arg(c.para));
        // A row with no column left is not inserted.
        if (colunas.isEmpty()) continue;
        // Three columns give "?, ?, ?", bound in the same order as valores.
        QString marcas = QStringLiteral("?");
        for (qsizetype k = 1; k < colunas.size(); ++k)
            marcas += QStringLiteral(", ?");
        const QString sql = QStringLiteral("INSERT INTO ") + motor.Identificador(tabelaNova.Nome) +
                            QStringLiteral(" (") + colunas.join(QStringLiteral(", ")) +
                            QStringLiteral(") VALUES (") + marcas + QLatin1Char(')');
        // Each row opens a nested transaction inside the table's, so a rollback undoes this row
        // alone.
        novo.BeginTrans();
        try {
            novo.Execute(sql, valores, true);
            novo.CommitTrans();
        } catch (const GErro& e) {
            novo.RollBackTrans();
            // A full or failing disk is no fault of the row: the run stops.
            if (e.Numero() == kErroDisco) throw;
            log.Registra(registro, nomeOrigem, tabelaNova.Nome, e.Numero(), e.Descricao());
        }
    }
    // A cancel set after the last per-field check still makes the table's copy be discarded.
    if (estado.vgEstado != ESTADO_RODANDO) return false;
    transacao.Confirma();
    return true;
}

} // namespace zorv
