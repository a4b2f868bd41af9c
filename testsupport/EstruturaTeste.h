/*
 * Gives the data tests their shared fixtures and checks: a structure file written into a folder,
 * SQLite or PostgreSQL databases of a GConnection set up (not opened) from it, and Verifica*
 * checks that run the same on either engine. The caller opens the database and creates its schema;
 * each check then writes its own rows and reads them back through plain statements or through
 * LeCatalogo, which queries the engine's own catalogue. Several checks read whole tables (every
 * client, every vehicle, every order), so each expects a database holding only the rows it inserts
 * itself.
 */
#pragma once
// Shared by the data tests: a small structure file and databases made from it.
#include <QFile>
#include <QMap>
#include <QSqlQuery>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

#include "ApoioTeste.h"
#include "Contexto.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "MotorBanco.h"
#include "NomesCurtos.h"
#include "Recursos.h"
#include "ScriptEstrutura.h"
#include "StringConexao.h"
#include "VbDate.h"

namespace zorv::teste {

// Clientes and their Veiculos (cascading deletes), Pedidos pointing at Clientes without
// cascade, a trigger group of four entries, an auto-numbered key, every column type, a
// descending index, a unique index, a name over 30 characters, and two saved queries (one
// that runs, one over a table that does not exist).
inline const char* kEstruturaTeste = R"(<?xml version="1.0" encoding="UTF-8"?>
<PROJETO>
  <BANCO NOME="DADOS">
    <TABELA NOME="Pedidos" TITULO="Pedidos de venda">
      <CAMPO NOME="Número" TIPO="NUMERICO" TAMANHO="8" MASCARA="99999999"/>
      <CAMPO NOME="Código do cliente" TIPO="1" TAMANHO="6"/>
      <CAMPO NOME="Valor total" TIPO="numerico" TAMANHO="12" MASCARA="999.999.999,99"/>
      <CAMPO NOME="Observação de entrega do pedido ao cliente" TIPO="MEMO"/>
      <CAMPO NOME="Int~lan" TIPO="NUMERICO" TAMANHO="8" SEQINTERNO="1"/>
      <INDICE NOME="Chave" TIPO="1"><CAMPO NOME="Número"/></INDICE>
      <INDICE NOME="Int~lan" TIPO="2"><CAMPO NOME="Int~lan"/></INDICE>
      <INDICE NOME="Por cliente" TIPO="0"><CAMPO NOME="Código do cliente"/><CAMPO NOME="Número" DESC="-1"/></INDICE>
    </TABELA>
    <TABELA NOME="Clientes" INVISIVEL="0">
      <CAMPO NOME="Código" TIPO="NUMERICO" TAMANHO="6" MASCARA="999999"/>
      <CAMPO NOME="Nome" TITULO="Nome do cliente" TIPO="TEXTO" TAMANHO="40"/>
      <CAMPO NOME="Nascimento" TIPO="DATA" MASCARA="99/99/9999"/>
      <CAMPO NOME="Ativo" TIPO="LOGICO"/>
      <CAMPO NOME="Foto" TIPO="IMAGEM"/>
      <CAMPO NOME="Limite" TIPO="NUMERICO" TAMANHO="10" MASCARA="9.999.999,99"/>
      <CAMPO NOME="Cod~lan" TIPO="TEXTO" TAMANHO="30" INVISIVEL="0"/>
      <INDICE NOME="Chave" TIPO="1"><CAMPO NOME="Código"/></INDICE>
      <INDICE NOME="Nome" TIPO="2"><CAMPO NOME="Nome"/></INDICE>
    </TABELA>
    <TABELA NOME="Veiculos">
      <CAMPO NOME="Seq" TIPO="NUMERICO" TAMANHO="8" SEQINTERNO="1"/>
      <CAMPO NOME="Código do cliente" TIPO="NUMERICO" TAMANHO="6"/>
      <CAMPO NOME="Placa" TIPO="TEXTO" TAMANHO="8"/>
      <INDICE NOME="Chave" TIPO="1"><CAMPO NOME="Seq"/></INDICE>
    </TABELA>
    <TABELA NOME="Lote">
      <CAMPO NOME="Lote" TIPO="NUMERICO" TAMANHO="8"/>
      <CAMPO NOME="Item" TIPO="NUMERICO" TAMANHO="8"/>
      <CAMPO NOME="Texto" TIPO="TEXTO" TAMANHO="40"/>
      <INDICE NOME="Chave" TIPO="1"><CAMPO NOME="Lote"/><CAMPO NOME="Item"/></INDICE>
    </TABELA>
    <TABELA NOME="Espelho">
      <CAMPO NOME="Lote" TIPO="NUMERICO" TAMANHO="8"/>
      <CAMPO NOME="Itens" TIPO="NUMERICO" TAMANHO="8"/>
      <INDICE NOME="Chave" TIPO="1"><CAMPO NOME="Lote"/></INDICE>
    </TABELA>
    <CONSULTA NOME="Clientes ativos" TITULO="Clientes em atividade">SELECT "Código", "Nome" FROM "Clientes" WHERE "Ativo" &lt;&gt; 0</CONSULTA>
    <CONSULTA NOME="Pedidos do mês">SELECT * FROM [Pedidos do mês passado] WHERE [Número] &gt; 0</CONSULTA>
    <INTEGRIDADE NOME="Cliente dos pedidos" BASE="Clientes" ESTRANGEIRA="Pedidos">
      <CAMPO NOME="par" BASE="Código" ESTRANGEIRO="Código do cliente"/>
    </INTEGRIDADE>
    <INTEGRIDADE NOME="Cliente dos veiculos-A.0" BASE="Clientes" ESTRANGEIRA="Veiculos" TRIGGER="1">
      <CAMPO NOME="par" BASE="Código" ESTRANGEIRO="Código do cliente"/>
    </INTEGRIDADE>
    <INTEGRIDADE NOME="Cliente dos veiculos-A.1" BASE="Clientes" ESTRANGEIRA="Veiculos" TRIGGER="1" EXCLUI="1"/>
    <INTEGRIDADE NOME="Cliente dos veiculos-A.2" BASE="Clientes" ESTRANGEIRA="Veiculos" TRIGGER="1" ATUALIZA="1"/>
    <INTEGRIDADE NOME="Cliente dos veiculos-A.3" BASE="Clientes" ESTRANGEIRA="Veiculos" TRIGGER="1"/>
  </BANCO>
  <BANCO NOME="AUXILIAR">
    <TABELA NOME="Notas"><CAMPO NOME="Texto" TIPO="TEXTO" TAMANHO="20"/></TABELA>
  </BANCO>
</PROJETO>
)";

inline void GravaArquivo(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    // Truncate so that a shorter structure fully replaces a longer one; a file that cannot be
    // opened throws, and the caller never gets a path to stale content.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("não gravou " + caminho.toStdString());
    f.write(conteudo);
}

// Points the context at a structure file written into the home folder.
inline void UsaEstrutura(const QString& pasta, const QByteArray& xml = kEstruturaTeste) {
    // The folder is joined without a separator, so it must already end in a slash.
    const QString arquivo = pasta + QStringLiteral("ESTRUTURA.XML");
    GravaArquivo(arquivo, xml);
    // Everything that reads the context's structure file afterwards uses this one; with no xml
    // given it is kEstruturaTeste.
    ctx().ArquivoEstrutura = arquivo;
}

// A database of the connection set up for an SQLite file in the folder (not opened).
inline GDataBase* BancoSQLite(GConnection& conexao, const QString& pasta,
                              const QString& arquivo = QStringLiteral("DADOS.db"),
                              const QString& nome = QStringLiteral("DADOS")) {
    // The default name matches the BANCO named DADOS in kEstruturaTeste.
    GDataBase* b = conexao.Add(nome);
    b->SetDataBaseType(BANCO_SQLITE);
    b->SetDataBaseDir(pasta);
    b->SetDataBaseName(arquivo);
    b->SetStringConnection(ModeloConexaoSQLite());
    // BancoPostgreSQL below sets the same lock wait, so both engines run the locking checks under
    // one setting.
    b->SetTempoEsperaBloqueio(100);
    return b;
}

// The first column of every row of a statement's answer, as text.
inline QStringList Coluna(QSqlQuery q) {
    // The query is taken by value and read to its end; an empty answer gives an empty list, and a
    // null value gives an empty string through toString.
    QStringList r;
    while (q.next())
        r.append(q.value(0).toString());
    return r;
}

// A database on the private PostgreSQL server of the tests (ZORV_PG_SOCKET), named `banco`.
inline GDataBase* BancoPostgreSQL(GConnection& conexao, const QString& banco,
                                  const QString& nome = QStringLiteral("DADOS")) {
    GDataBase* b = conexao.Add(nome);
    b->SetDataBaseType(BANCO_POSTGRESQL);
    // Comes back empty when the variable is not set.
    b->SetServer(qEnvironmentVariable("ZORV_PG_SOCKET"));
    b->SetUsername(QStringLiteral("postgres"));
    b->SetDataBaseName(banco);
    b->SetStringConnection(
        QStringLiteral("Host=[SERVER];Database=[DATABASE];User ID=[USER];Password=[PASSWORD]"));
    b->SetTempoEsperaBloqueio(100);
    return b;
}

// What the engine's own catalogue says about a database.
struct Catalogo {
    // Table names are the physical ones; SQLite's types are lower-cased by the query, PostgreSQL's
    // come from format_type.
    QMap<QString, QMap<QString, QString>> colunas; // table -> column -> declared type, lower case
    // Listed in key order, not column order: a key of (Lote, Item) stays ["Lote", "Item"].
    QMap<QString, QStringList> chave;              // table -> primary key columns
    // On SQLite only indexes with their own SQL text, so the automatic indexes of primary keys are
    // not listed.
    QStringList indices;                           // physical index names
    // One foreign key: de holds its columns in tabela, para the matching columns in referenciada,
    // pair by pair.
    struct Relacao {
        QString tabela, referenciada;
        QStringList de, para;
        QString aoAtualizar, aoExcluir; // "CASCADE" or "NO ACTION"
    };
    QList<Relacao> relacoes;
    QStringList visoes;
};

inline Catalogo LeCatalogo(GDataBase* b) {
    Catalogo c;
    // Every query below has one SQLite form and one PostgreSQL form; both must answer in the same
    // shape.
    const bool sqlite = b->DataBaseType() == BANCO_SQLITE;
    // Leaves out SQLite's internal tables; on PostgreSQL only ordinary tables (relkind 'r') of the
    // current schema.
    const QStringList tabelas = Coluna(b->Execute(
        sqlite ? QStringLiteral(
                     "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")
               : QStringLiteral("SELECT relname FROM pg_class WHERE relkind = 'r' AND "
                                "relnamespace = current_schema()::regnamespace"),
        true));
    for (const QString& t : tabelas) {
        // The third column is the column's 1-based position in the primary key, 0 outside it:
        // SQLite's pk gives this directly, and the PostgreSQL form derives it from the ordinality
        // of the column in the primary index's indkey.
        QSqlQuery q = b->Execute(
            sqlite ? QStringLiteral("SELECT name, lower(type), pk FROM pragma_table_info(?) ORDER BY cid")
                   : QStringLiteral(
                         "SELECT a.attname, format_type(a.atttypid, a.atttypmod), "
                         "coalesce((SELECT k.o FROM pg_index i, unnest(i.indkey) WITH ORDINALITY k(n, o) "
                         "WHERE i.indrelid = a.attrelid AND i.indisprimary AND k.n = a.attnum), 0) "
                         "FROM pg_attribute a JOIN pg_class r ON r.oid = a.attrelid "
                         "WHERE r.relname = ? AND r.relnamespace = current_schema()::regnamespace "
                         "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"),
            {t}, true);
        // Keyed by key position, so values() returns the key columns in key order whatever the
        // column order; for Lote, {1: Lote, 2: Item}.
        QMap<int, QString> chave;
        while (q.next()) {
            c.colunas[t][q.value(0).toString()] = q.value(1).toString();
            if (q.value(2).toInt() > 0) chave[q.value(2).toInt()] = q.value(0).toString();
        }
        c.chave[t] = chave.values();
        // SQLite answers one row per column pair, grouped by id; PostgreSQL answers one row per
        // constraint with its columns joined by '|'.
        QSqlQuery f = b->Execute(
            sqlite ? QStringLiteral("SELECT id, \"table\", \"from\", \"to\", on_update, on_delete FROM "
                                    "pragma_foreign_key_list(?) ORDER BY id, seq")
                   : QStringLiteral("SELECT con.oid, ref.relname, "
                                    "(SELECT string_agg(a.attname, '|' ORDER BY k.o) FROM unnest(con.conkey) "
                                    "WITH ORDINALITY k(n, o) "
                                    " JOIN pg_attribute a ON a.attrelid = con.conrelid AND a.attnum = k.n), "
                                    "(SELECT string_agg(a.attname, '|' ORDER BY k.o) FROM "
                                    "unnest(con.confkey) WITH ORDINALITY k(n, o) "
                                    " JOIN pg_attribute a ON a.attrelid = con.confrelid AND a.attnum = k.n), "
                                    "CASE con.confupdtype WHEN 'c' THEN 'CASCADE' ELSE 'NO ACTION' END, "
                                    "CASE con.confdeltype WHEN 'c' THEN 'CASCADE' ELSE 'NO ACTION' END "
                                    "FROM pg_constraint con JOIN pg_class tab ON tab.oid = con.conrelid "
                                    "JOIN pg_class ref ON ref.oid = con.confrelid "
                                    "WHERE con.contype = 'f' AND tab.relname = ? AND tab.relnamespace = "
                                    "current_schema()::regnamespace "
                                    "ORDER BY con.oid"),
            {t}, true);
        QString ultimo;
        while (f.next()) {
            // On SQLite a new relation starts only when the id changes, so a two-column key adds
            // one relation with two pairs; on PostgreSQL each row is a new relation.
            if (f.value(0).toString() != ultimo || !sqlite) {
                c.relacoes.append(
                    {t, f.value(1).toString(), {}, {}, f.value(4).toString(), f.value(5).toString()});
                ultimo = f.value(0).toString();
            }
            Catalogo::Relacao& r = c.relacoes.last();
            if (sqlite) {
                r.de.append(f.value(2).toString());
                r.para.append(f.value(3).toString());
            } else {
                // Replaces rather than appends: the row already carries every column of the
                // constraint.
                r.de = f.value(2).toString().split(QLatin1Char('|'));
                r.para = f.value(3).toString().split(QLatin1Char('|'));
            }
        }
    }
    // SQLite's automatic indexes have a NULL sql and are dropped here, which is why the primary
    // index is not looked for on SQLite below.
    c.indices = Coluna(b->Execute(
        sqlite ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")
               : QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()"),
        true));
    c.visoes = Coluna(b->Execute(
        sqlite ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'")
               : QStringLiteral("SELECT viewname FROM pg_views WHERE schemaname = current_schema()"),
        true));
    return c;
}

// Every table, column, key, index, relation and saved query of the schema model is in the
// engine's catalogue, under the names the statements use.
inline void VerificaCatalogoDoSchema(GDataBase* b) {
    const Catalogo c = LeCatalogo(b);
    for (const GTable* t : b->Tables()) {
        // Model names pass through NomeCurto before any comparison, since the catalogue holds the
        // physical names.
        const QString tabela = NomeCurto(t->Name());
        SCOPED_TRACE(t->Name().toStdString());
        // A missing table stops this function: the lookups below would only add noise.
        ASSERT_TRUE(c.colunas.contains(tabela));
        // Equal counts also catch extra columns in the database that the model does not have.
        EXPECT_EQ(c.colunas[tabela].size(), t->Columns().Count());
        for (const GColumn* col : t->Columns())
            EXPECT_TRUE(c.colunas[tabela].contains(NomeCurto(col->Name()))) << col->Name().toStdString();
        // Built in the primary index's column order and compared with order at the end, so a key
        // with its columns swapped fails.
        QStringList chave;
        for (const GIndex* i : t->Indexes()) {
            if (i->IndexType() == INDICE_PRIMARIO) {
                for (const GColumn* col : i->Columns())
                    chave.append(NomeCurto(col->Name()));
                // Only on SQLite is the primary index skipped; on PostgreSQL it must appear among
                // the physical indexes like any other.
                if (b->DataBaseType() == BANCO_SQLITE) continue;
            }
            EXPECT_TRUE(c.indices.contains(NomeFisicoIndice(t->Name(), i->Name())))
                << i->Name().toStdString();
        }
        EXPECT_EQ(c.chave[tabela], chave);
    }
    for (const RelacaoFisica& r : RelacoesFisicas(*b)) {
        SCOPED_TRACE(r.Nome.toStdString());
        QStringList de, para;
        for (const QString& n : r.ColunasEstrangeiras)
            de.append(NomeCurto(n));
        for (const QString& n : r.ColunasBase)
            para.append(NomeCurto(n));
        bool achou = false;
        // A relation matches on both tables and both column lists, in order; every match found has
        // its delete and update rules checked.
        for (const Catalogo::Relacao& x : c.relacoes) {
            if (x.tabela != NomeCurto(r.Estrangeira) || x.referenciada != NomeCurto(r.Base) || x.de != de ||
                x.para != para)
                continue;
            achou = true;
            EXPECT_EQ(x.aoExcluir, r.Delete ? QStringLiteral("CASCADE") : QStringLiteral("NO ACTION"));
            EXPECT_EQ(x.aoAtualizar, r.Update ? QStringLiteral("CASCADE") : QStringLiteral("NO ACTION"));
        }
        // No catalogue relation with the same tables and columns counts as a failure, whatever its
        // rules.
        EXPECT_TRUE(achou);
    }
    // Two booleans must differ: a saved query has a view exactly when it is not listed as not
    // created. The query over the missing table has no view and is listed, so false differs from
    // true and the check passes.
    for (const GQuery* q : b->Querys())
        EXPECT_NE(c.visoes.contains(NomeCurto(q->Name())), b->ConsultasNaoCriadas().contains(q->Name()))
            << q->Name().toStdString();
}

// The value of column i of the current row, typed by the schema column type.
inline QVariant Valor(GDataBase* b, const QSqlQuery& q, int i, qint32 tipo) {
    // The engine's raw value is converted by the schema type, so the same check reads alike on
    // both engines.
    return b->MotorDoBanco().ValorDoBanco(q.value(i), tipo);
}

// Seven placeholders, in the order Código, Nome, Nascimento, Ativo, Foto, Limite, Cod~lan, which
// every insert below follows.
inline const QString kInsereCliente =
    QStringLiteral("INSERT INTO \"Clientes\" (\"Código\", \"Nome\", \"Nascimento\", \"Ativo\", \"Foto\", "
                   "\"Limite\", \"Cod~lan\") "
                   "VALUES (?, ?, ?, ?, ?, ?, ?)");

// A row with every column type written through one connection reads back the same through
// another, and a row of nulls reads back as nulls.
inline void VerificaIdaEVolta(GDataBase* escrita, GDataBase* leitura) {
    // Apostrophe, ampersand, accents, dash and curly quotes: any of them would break a statement
    // built by pasting text in.
    const QString nome = QStringLiteral("D'Ávila & Cia — “ação” ç");
    const VbDate nascimento = VbDate::DeDataHora(QDate(2013, 1, 31), QTime(10, 11, 12));
    // The length is given so that the zero bytes inside and at the end are kept: eight bytes in
    // all.
    const QByteArray foto("\x00\xff\x01zorv\x00", 8);
    // A single value in braces must bind as one parameter.
    EXPECT_EQ(Coluna(escrita->Execute(QStringLiteral("SELECT ?"), {5})), QStringList{"5"})
        << "one value in braces binds";
    escrita->Execute(kInsereCliente, {7, nome, QVariant::fromValue(nascimento), true, foto, 1234.56,
                                      QStringLiteral("OS-00000001-001-000")});
    escrita->Execute(kInsereCliente,
                     {8, QStringLiteral("Sem dados"), QVariant(), false, QVariant(), QVariant(), QVariant()});
    // Read through the other connection, so the values have gone through the database, not stayed
    // in a cache of the writer.
    QSqlQuery q = leitura->Execute(
        QStringLiteral("SELECT \"Código\", \"Nome\", \"Nascimento\", \"Ativo\", \"Foto\", \"Limite\", "
                       "\"Cod~lan\" FROM \"Clientes\" ORDER BY \"Código\""));
    ASSERT_TRUE(q.next());
    // A numeric column comes back as a double, 7.0, not as the integer 7 that was written.
    EXPECT_EQ(Valor(leitura, q, 0, TIPO_NUMERICO), QVariant(7.0));
    EXPECT_EQ(Valor(leitura, q, 1, TIPO_TEXTO).toString(), nome);
    EXPECT_EQ(Valor(leitura, q, 2, TIPO_DATA).value<VbDate>(), nascimento);
    // A true logical comes back as -1 and a false one as 0.
    EXPECT_EQ(Valor(leitura, q, 3, TIPO_LOGICO), QVariant(-1));
    EXPECT_EQ(Valor(leitura, q, 4, TIPO_IMAGEM).toByteArray(), foto);
    EXPECT_EQ(Valor(leitura, q, 5, TIPO_NUMERICO).toDouble(), 1234.56);
    EXPECT_EQ(Valor(leitura, q, 6, TIPO_TEXTO).toString(), QStringLiteral("OS-00000001-001-000"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(Valor(leitura, q, 3, TIPO_LOGICO), QVariant(0));
    // Nulls come back invalid whichever type is asked for; TIPO_TEXTO is used for all four.
    for (int i : {2, 4, 5, 6})
        EXPECT_FALSE(Valor(leitura, q, i, TIPO_TEXTO).isValid()) << "column " << i;
    // Exactly two rows, so the table must have been empty of other clients before this check.
    EXPECT_FALSE(q.next());
}

// Text compares, matches and sorts without regard to case, accented letters included.
inline void VerificaTextoSemCaixa(GDataBase* b) {
    const QVariant nulo;
    // Mixed case and accents: Álvaro starts with an accented capital, carla and joão in lower
    // case.
    for (const auto& [codigo, nome] : std::initializer_list<std::pair<int, const char*>>{
             {11, "joão"}, {12, "Álvaro"}, {13, "Bruno"}, {14, "carla"}})
        b->Execute(kInsereCliente, {codigo, QString::fromUtf8(nome), nulo, false, nulo, 0, QString()});
    // The engine's own LIKE, "%" and "_" its wildcards: sent as written.
    const auto codigos = [&](const QString& onde) {
        return Coluna(b->Execute(QStringLiteral("SELECT \"Código\" FROM \"Clientes\" WHERE ") + onde +
                                     QStringLiteral(" ORDER BY \"Código\""),
                                 true));
    };
    // Equality ignores case, accented letters included: 'JOÃO' finds joão.
    EXPECT_EQ(codigos(QStringLiteral("\"Nome\" = 'JOÃO'")), QStringList{"11"});
    EXPECT_EQ(codigos(QStringLiteral("\"Nome\" = 'joão'")), QStringList{"11"});
    // Nothing sorts after joão in a case- and accent-aware order; in byte order Álvaro, whose
    // first UTF-8 byte is above 'j', would be returned.
    EXPECT_EQ(codigos(QStringLiteral("\"Nome\" > 'joão'")), QStringList{});
    EXPECT_EQ(codigos(QStringLiteral("\"Nome\" LIKE 'JOÃ%'")), QStringList{"11"});
    // "_" stands for exactly one letter, here the o.
    EXPECT_EQ(codigos(QStringLiteral("\"Nome\" LIKE 'j_ÃO'")), QStringList{"11"});
    // The match ignores case through the accented Á at the start.
    EXPECT_EQ(codigos(QStringLiteral("\"Nome\" LIKE '%VARO'")), QStringList{"12"});
    // upper must turn ã into Ã, not leave it as it is.
    EXPECT_EQ(
        Coluna(b->Execute(QStringLiteral("SELECT upper(\"Nome\") FROM \"Clientes\" WHERE \"Código\" = 11"))),
        QStringList{QStringLiteral("JOÃO")});
    EXPECT_EQ(Coluna(b->Execute(QStringLiteral("SELECT lower('ÁLVARO Ç')"))),
              QStringList{QStringLiteral("álvaro ç")});
    // Álvaro, Bruno, carla, joão; byte order would put Bruno first and the lower-case names last.
    EXPECT_EQ(Coluna(b->Execute(QStringLiteral("SELECT \"Código\" FROM \"Clientes\" ORDER BY \"Nome\""))),
              (QStringList{"12", "13", "14", "11"}));
    // The Nome index refuses a second joão in any case, with the duplicate number 3022.
    EXPECT_EQ(teste::NumeroDoErro([&] {
                  b->Execute(kInsereCliente, {15, QStringLiteral("JOÃO"), nulo, false, nulo, 0, QString()});
              }),
              3022);
    EXPECT_EQ(teste::NumeroDoErro([&] {
                  b->Execute(kInsereCliente, {16, QStringLiteral("joão"), nulo, false, nulo, 0, QString()});
              }),
              3022);

    // A LIKE pattern the engine refuses comes in the program's words, under its number; a pattern
    // ending in its escape matches nothing on SQLite, where PostgreSQL refuses it.
    b->Execute(kInsereCliente, {17, QStringLiteral("joão\\"), nulo, false, nulo, 0, QString()});
    // The two engines differ in which escape patterns they refuse, so the expected answers depend
    // on this.
    const bool sqlite = b->MotorDoBanco().Tipo() == BANCO_SQLITE;
    // Gives "number description" for an error raised as GErro, or "aceito" when the statement ran;
    // other exceptions are not caught here.
    const auto recusa = [&](const QString& onde) {
        try {
            codigos(onde);
        } catch (const GErro& e) {
            return QString::number(e.Numero()) + u' ' + e.Descricao();
        }
        return QStringLiteral("aceito");
    };
    // The same number on both engines, with the description from a different resource string per
    // engine.
    const QString escapeRecusado = QStringLiteral("93 ") + CarregaResString(sqlite ? 27007 : 27006);
    // A two-character escape is refused on both engines.
    EXPECT_EQ(recusa(QStringLiteral("\"Nome\" LIKE 'j%' ESCAPE 'ab'")), escapeRecusado);
    // An empty escape is refused only on SQLite; PostgreSQL runs the statement.
    EXPECT_EQ(recusa(QStringLiteral("\"Nome\" LIKE \"Nome\" ESCAPE ''")),
              sqlite ? escapeRecusado : QStringLiteral("aceito"));
    // The SQL is LIKE 'JOÃO\' ESCAPE '\', a pattern that ends in its escape.
    if (sqlite)
        EXPECT_EQ(codigos(QStringLiteral("\"Nome\" LIKE 'JOÃO\\' ESCAPE '\\'")), QStringList{});
    else
        EXPECT_EQ(recusa(QStringLiteral("\"Nome\" LIKE 'JOÃO\\' ESCAPE '\\'")),
                  QStringLiteral("93 ") + CarregaResString(27006));
    // The doubled backslash escapes itself, matching the literal backslash of client 17, whose
    // JOÃO still matches joão without regard to case.
    EXPECT_EQ(codigos(QStringLiteral("\"Nome\" LIKE 'JOÃO\\\\' ESCAPE '\\'")), QStringList{"17"});
}

// The functions the program's statements call exist on the engine.
inline void VerificaFuncoes(GDataBase* b) {
    // Client 21 carries a date with a time, so the format checks can read both parts.
    b->Execute(kInsereCliente,
               {21, QStringLiteral("Funções"),
                QVariant::fromValue(VbDate::DeDataHora(QDate(2013, 1, 31), QTime(10, 11, 12))), true,
                QVariant(), 0, QString()});
    // Run as written, so that the functions themselves are what is checked.
    const auto um = [&](const QString& sql) {
        // Gives the first column of the first row, or a marker that cannot equal any expected
        // value when there is no row.
        QSqlQuery q = b->Execute(sql, true);
        return q.next() ? q.value(0) : QVariant(QStringLiteral("<nenhuma linha>"));
    };
    // Appended to the checks that read client 21's own columns.
    const QString de21 = QStringLiteral(" FROM \"Clientes\" WHERE \"Código\" = 21");
    EXPECT_EQ(um(QStringLiteral("SELECT Format(\"Nascimento\", 'yyyy-mm-dd')") + de21).toString(),
              QStringLiteral("2013-01-31"));
    // "mm" after "hh" gives minutes, not the month: 10:11, not 10:01.
    EXPECT_EQ(um(QStringLiteral("SELECT Format(\"Nascimento\", 'hh:mm')") + de21).toString(),
              QStringLiteral("10:11"));
    // Format also takes a date written as text, not only a date column.
    EXPECT_EQ(um(QStringLiteral("SELECT Format('2013-01-31', 'yyyy-mm-dd')")).toString(),
              QStringLiteral("2013-01-31"));
    EXPECT_EQ(um(QStringLiteral("SELECT IIf(\"Ativo\", 'sim', 'não')") + de21).toString(),
              QStringLiteral("sim"));
    EXPECT_EQ(um(QStringLiteral("SELECT IIf(\"Código\" > 30, 'sim', 'não')") + de21).toString(),
              QStringLiteral("não"));
    // CDate reads day/month/year as well as ISO with a time; the range from 31/01/2013 to
    // 2013-02-01 00:00 holds client 21 at 10:11:12.
    EXPECT_EQ(
        um(QStringLiteral("SELECT count(*) FROM \"Clientes\" WHERE \"Nascimento\" >= CDate('31/01/2013') "
                          "AND \"Nascimento\" < CDate('2013-02-01 00:00:00') AND \"Código\" = 21"))
            .toInt(),
        1);
    // A time alone gives a date value that has only the time.
    EXPECT_EQ(b->MotorDoBanco()
                  .ValorDoBanco(um(QStringLiteral("SELECT CDate('10:30')")), TIPO_DATA)
                  .value<VbDate>(),
              VbDate::DeHora(QTime(10, 30)));
    // Date() carries today's date and no time part.
    const QVariant hoje = b->MotorDoBanco().ValorDoBanco(um(QStringLiteral("SELECT Date()")), TIPO_DATA);
    EXPECT_EQ(hoje.value<VbDate>().Data(), QDate::currentDate());
    EXPECT_FALSE(hoje.value<VbDate>().TemHora());
    // Text that is no date raises an error on both engines; only a non-zero number is required.
    EXPECT_NE(teste::NumeroDoErro([&] { um(QStringLiteral("SELECT CDate('não é data')")); }), 0);
}

// Keys, references and cascades raise and act as the program expects.
inline void VerificaChavesERelacoes(GDataBase* b) {
    const QVariant nulo;
    // Client 31 gets an order, whose relation does not cascade; client 32 gets vehicles, whose
    // relation does.
    b->Execute(kInsereCliente, {31, QStringLiteral("Com pedido"), nulo, true, nulo, 0, QString()});
    b->Execute(kInsereCliente, {32, QStringLiteral("Com veículos"), nulo, true, nulo, 0, QString()});
    b->Execute(QStringLiteral("INSERT INTO \"Pedidos\" (\"Número\", \"Código do cliente\") VALUES (1, 31)"));
    const auto insereVeiculo = [&](const char* placa) {
        b->Execute(
            QStringLiteral("INSERT INTO \"Veiculos\" (\"Código do cliente\", \"Placa\") VALUES (32, ?)"),
            {QLatin1String(placa)});
    };
    insereVeiculo("ABC1234");
    insereVeiculo("XYZ9876");
    // Seq is numbered by the database when the insert leaves it out: 1 and 2.
    EXPECT_EQ(Coluna(b->Execute(QStringLiteral("SELECT \"Seq\" FROM \"Veiculos\" ORDER BY \"Seq\""))),
              (QStringList{"1", "2"}));
    // An internally numbered column outside the key is numbered too, unless a value is given.
    b->Execute(QStringLiteral("INSERT INTO \"Pedidos\" (\"Número\", \"Código do cliente\") VALUES (3, 31)"));
    b->Execute(QStringLiteral(
        "INSERT INTO \"Pedidos\" (\"Número\", \"Código do cliente\", \"Int~lan\") VALUES (4, 31, 70)"));
    // Order 1 got 1, order 3 got 2, and order 4 kept the 70 it was given.
    EXPECT_EQ(Coluna(b->Execute(QStringLiteral("SELECT \"Int~lan\" FROM \"Pedidos\" ORDER BY \"Número\""))),
              (QStringList{"1", "2", "70"}));

    // The client key is already taken by client 31.
    EXPECT_EQ(teste::NumeroDoErro([&] {
                  b->Execute(kInsereCliente, {31, QStringLiteral("outro"), nulo, true, nulo, 0, QString()});
              }),
              3022);
    // No client 999, so the order is refused with 3201.
    EXPECT_EQ(teste::NumeroDoErro([&] {
                  b->Execute(QStringLiteral(
                      "INSERT INTO \"Pedidos\" (\"Número\", \"Código do cliente\") VALUES (2, 999)"));
              }),
              3201);
    // Client 31 still has an order and that relation does not cascade, so the delete is refused.
    EXPECT_EQ(
        teste::NumeroDoErro([&] { b->Execute(QStringLiteral("DELETE FROM \"Clientes\" WHERE \"Código\" = 31")); }),
        3201);

    // The key change is carried to client 32's vehicles, which now point at 33.
    b->Execute(QStringLiteral("UPDATE \"Clientes\" SET \"Código\" = 33 WHERE \"Código\" = 32"));
    EXPECT_EQ(Coluna(b->Execute(QStringLiteral("SELECT DISTINCT \"Código do cliente\" FROM \"Veiculos\""))),
              QStringList{"33"});
    qint32 afetadas = -1;
    // Counts only the client row, not the vehicles the cascade removes.
    b->Execute(QStringLiteral("DELETE FROM \"Clientes\" WHERE \"Código\" = 33"), false, &afetadas);
    EXPECT_EQ(afetadas, 1);
    EXPECT_EQ(Coluna(b->Execute(QStringLiteral("SELECT count(*) FROM \"Veiculos\""))), QStringList{"0"});
    // Two statements in one call are refused; only a non-zero number is required.
    EXPECT_NE(teste::NumeroDoErro([&] { b->Execute(QStringLiteral("SELECT 1; SELECT 2")); }), 0)
        << "one statement per call";
}

// A failed statement inside a transaction leaves the transaction usable on every engine.
inline void VerificaFalhaDentroDaTransacao(GDataBase* b) {
    const QVariant nulo;
    b->BeginTrans();
    b->Execute(kInsereCliente, {41, QStringLiteral("primeiro"), nulo, true, nulo, 0, QString()});
    // The duplicate fails inside the open transaction.
    EXPECT_EQ(
        teste::NumeroDoErro([&] {
            b->Execute(kInsereCliente, {41, QStringLiteral("repetido"), nulo, true, nulo, 0, QString()});
        }),
        3022);
    // PostgreSQL by itself refuses every later statement of a transaction once one has failed, so
    // this insert succeeding is what shows the failure stayed contained.
    b->Execute(kInsereCliente, {42, QStringLiteral("segundo"), nulo, true, nulo, 0, QString()});
    b->CommitTrans();
    // The first and third inserts are committed; the duplicate left nothing.
    EXPECT_EQ(Coluna(b->Execute(QStringLiteral(
                  "SELECT \"Nome\" FROM \"Clientes\" WHERE \"Código\" IN (41, 42) ORDER BY 1"))),
              (QStringList{"primeiro", "segundo"}));
}

// A write that gives rows back hands them to its caller, and neither it nor a repeated write
// (whose statement is kept for the next values) is left running: the transaction commits.
inline void VerificaEscritaComRetornoNaTransacao(GDataBase* b) {
    const QVariant nulo;
    b->Execute(kInsereCliente, {61, QStringLiteral("Com veículos"), nulo, true, nulo, 0, QString()});
    // RETURNING makes the insert answer with rows like a query.
    const QString insere = QStringLiteral("INSERT INTO \"Veiculos\" (\"Código do cliente\", \"Placa\") "
                                          "VALUES (?, ?) RETURNING \"Seq\", \"Placa\"");
    const QString troca =
        QStringLiteral("UPDATE \"Veiculos\" SET \"Código do cliente\" = ? WHERE \"Placa\" = ?");
    b->BeginTrans();
    for (const char* placa : {"RET0001", "RET0002"}) {
        // Each insert gives back exactly one row, with the plate it wrote.
        QSqlQuery q = b->Execute(insere, {61, QLatin1String(placa)}, true);
        EXPECT_EQ(q.next() ? q.value(1).toString() : QStringLiteral("<nenhuma linha>"), QLatin1String(placa));
        EXPECT_FALSE(q.next());
    }
    // The refused update leaves the transaction open, and the same text is run again below with
    // other values.
    EXPECT_EQ(teste::NumeroDoErro([&] { b->Execute(troca, {999, QStringLiteral("RET0001")}, true); }), 3201);
    qint32 afetadas = 0;
    b->Execute(troca, {61, QStringLiteral("RET0002")}, true, &afetadas);
    EXPECT_EQ(afetadas, 1);
    // Commit fails if an insert that returned rows or the repeated update were still running.
    EXPECT_NO_THROW(b->CommitTrans());
    EXPECT_EQ(b->TransactionCount(), 0);
    // The refused update undid neither vehicle: both are kept, numbered 1 and 2.
    EXPECT_EQ(Coluna(b->Execute(QStringLiteral("SELECT \"Seq\" FROM \"Veiculos\" ORDER BY \"Seq\""))),
              (QStringList{"1", "2"}));
}

// While one connection holds a write on a row, the other's write comes back as 3218
// (not a hang), and goes through once the first commits.
inline void VerificaBloqueio(GDataBase* a, GDataBase* b) {
    const QVariant nulo;
    a->Execute(kInsereCliente, {51, QStringLiteral("disputado"), nulo, true, nulo, 0, QString()});
    a->BeginTrans();
    // A now holds an uncommitted write on client 51.
    a->Execute(QStringLiteral("UPDATE \"Clientes\" SET \"Nome\" = 'de A' WHERE \"Código\" = 51"));
    // The reader sees the committed name, not A's uncommitted one, and does not wait for A.
    EXPECT_EQ(Coluna(b->Execute(QStringLiteral("SELECT \"Nome\" FROM \"Clientes\" WHERE \"Código\" = 51"))),
              QStringList{"disputado"})
        << "a reader is not blocked";
    // B's write inside its own transaction comes back as 3218 after the lock wait instead of
    // waiting for A.
    EXPECT_EQ(teste::NumeroDoErro([&] {
                  b->BeginTrans();
                  b->Execute(
                      QStringLiteral("UPDATE \"Clientes\" SET \"Nome\" = 'de B' WHERE \"Código\" = 51"));
              }),
              3218);
    // Whether the failed write ended B's transaction is read from the count, so the rollback runs
    // only when one is still open.
    if (b->TransactionCount() > 0) b->RollBackTrans();
    // Outside a transaction the write is refused the same way.
    EXPECT_EQ(teste::NumeroDoErro([&] {
                  b->Execute(
                      QStringLiteral("UPDATE \"Clientes\" SET \"Nome\" = 'de B' WHERE \"Código\" = 51"));
              }),
              3218);
    // Once A commits, its lock is released and B's write goes through.
    a->CommitTrans();
    b->Execute(QStringLiteral("UPDATE \"Clientes\" SET \"Nome\" = 'de B' WHERE \"Código\" = 51"));
    // A reads what B committed, B's name over its own.
    EXPECT_EQ(Coluna(a->Execute(QStringLiteral("SELECT \"Nome\" FROM \"Clientes\" WHERE \"Código\" = 51"))),
              QStringList{"de B"});
}

// The adapter's road: a database created while adapting has no relations or saved queries
// yet; rows are copied in; making the relations checks the copied rows; then the queries.
inline void VerificaAdaptacao(GDataBase* b) {
    // The rest depends on the database being in the adapting state, so nothing further runs
    // without it.
    ASSERT_TRUE(b->Adapting());
    EXPECT_TRUE(LeCatalogo(b).visoes.isEmpty());
    const QString pedidoOrfao =
        QStringLiteral("INSERT INTO \"Pedidos\" (\"Número\", \"Código do cliente\") VALUES (9, 999)");
    // Accepted, because the relations do not exist yet.
    b->Execute(pedidoOrfao);
    // Making the relations checks the rows already there, and the orphan order stops it with 3201
    // and this origin.
    try {
        b->CreateMDBRelations();
        ADD_FAILURE() << "a copied row without its related row must stop the relations";
    } catch (const GErro& e) {
        EXPECT_EQ(e.Numero(), 3201);
        EXPECT_EQ(e.Origem(), QStringLiteral("GDataBase-CreateMDBRelations"));
    }
    // With the orphan gone the relations are created, and from then on an orphan is refused at
    // insert.
    b->Execute(QStringLiteral("DELETE FROM \"Pedidos\""));
    b->CreateMDBRelations();
    EXPECT_EQ(teste::NumeroDoErro([&] { b->Execute(pedidoOrfao); }), 3201);
    b->CreateMDBQuerys();
    // Only the query over the missing table is not created; the others become views.
    EXPECT_EQ(b->ConsultasNaoCriadas(), QStringList{QStringLiteral("Pedidos do mês")});
    EXPECT_TRUE(LeCatalogo(b).visoes.contains(QStringLiteral("Clientes ativos")));
}

} // namespace zorv::teste
