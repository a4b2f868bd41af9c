// libFuzzer target over the stored queries' file and their readable rendering: any bytes read
// as a "ZORV VIEW.INI", every entry rebuilt and rendered, and the bytes rendered as a filter,
// end without a crash or a hang.
#include <QByteArray>
#include <QString>

#include <cstdint>

#include "ArmazemConsultas.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "FuncoesSQL.h"
#include "TraducaoConsulta.h"

using namespace zorv;

namespace {

// The standard function names, fetched once at start-up and handed to the single translator that
// every input reuses.
const std::array<QString, 14>& kFuncoes = FuncoesSQLPadrao();

// Two tables are built on the first call and kept for the whole process: "Clientes" with two
// fields and "Contas a pagar" with one. The trailing integers are the fields' type codes, so there
// is more than one kind of field to render.
const EsquemaConsultas& Esquema() {
    static const EsquemaConsultas e = [] {
        EsquemaConsultas r;
        r.Tabelas.push_back(
            {QStringLiteral("Clientes"),
             QStringLiteral("Clientes"),
             false,
             false,
             {{QStringLiteral("Nome do cliente"), QStringLiteral("Nome"), false, 0},
              {QStringLiteral("Data de nascimento"), QStringLiteral("Nascimento"), false, 2}}});
        r.Tabelas.push_back({QStringLiteral("Contas a pagar"),
                             QStringLiteral("Pagar"),
                             false,
                             false,
                             {{QStringLiteral("Valor"), QStringLiteral("Valor"), false, 1}}});
        return r;
    }();
    return e;
}

// Every clause and function label is filled, with none left empty, so each part of a rendering
// shows up. For example, clause 3 reads "C3:" and function 5 reads "F5".
TextosTraducao Textos() {
    TextosTraducao t;
    for (int i = 0; i < 12; ++i)
        t.Clausulas[size_t(i)] = QStringLiteral("C%1:").arg(i);
    for (int i = 0; i < 14; ++i)
        t.Funcoes[size_t(i)] = QStringLiteral("F%1").arg(i);
    t.Primeiros = QStringLiteral("Os primeiros");
    t.E = QStringLiteral("E");
    t.Ou = QStringLiteral("Ou");
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    // The keyword list is put in the shared context on the first input only. This static is
    // reached before `traducao` on the next line, so the list is already in place when the
    // translator is built.
    static const bool iniciado = [] {
        ctx().g_palavras_sql = PalavrasSQLPadrao();
        return true;
    }();
    (void)iniciado;
    static const TraducaoConsulta traducao(Esquema(), kFuncoes, Textos());
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    // The whole input is read as INI text. Each stored-query entry found there is rendered twice:
    // once as its full criterion and once as its bare filter under the WHERE clause.
    const ConteudoIni ini(bytes);
    for (const EntradaConsulta& e : ArmazemConsultas::Entradas(ini)) {
        (void)traducao.TraduzCriterio(e.Completa());
        (void)traducao.TraduzSQLParaTexto(e.Filtro, SQL_WHERE);
    }
    // The same bytes, read as UTF-8, are also rendered as a WHERE and as a SELECT, and are parsed
    // from readable text back into SQL.
    const QString texto = QString::fromUtf8(bytes);
    (void)traducao.TraduzSQLParaTexto(texto, SQL_WHERE);
    (void)traducao.TraduzSQLParaTexto(texto, SQL_SELECT);
    (void)traducao.TraduzTextoParaSQL(texto);
    return 0;
}
