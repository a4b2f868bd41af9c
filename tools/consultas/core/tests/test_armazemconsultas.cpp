/*
 * Checks the saved-query store, both on a real file in a temporary folder and on in-memory INI
 * text. It covers how statements are cut into keys and pieces and read back, how saves, resaves
 * and deletes renumber and clean up keys, the exact bytes written, and what is refused. Values are
 * read through the store and also through LeIni or ConteudoIni, so the keys are checked as other
 * readers of the file see them. The fixture sets the context's SQL keyword table before each test
 * and gives each test a store on "ZORV VIEW.INI" inside a teste::CasaTemporaria; byte comparisons
 * use golden files, which ZORV_GRAVA_GOLDEN=1 rewrites.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ArmazemConsultas.h"
#include "CasaTemporaria.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "Ini.h"

using namespace zorv;

namespace {

// A missing file reads as the marker bytes, so two absent files compare equal and an absent file
// never equals a file with content.
QByteArray Le(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Goes through LeIni rather than the store, so the value is the one an ordinary reader of the file
// gets.
QString Valor(const QString& arquivo, const QString& chave) {
    return LeIni(QStringLiteral("CONSULTAS"), chave, arquivo);
}

// A text of n characters without blanks, made of the letters a to z in turn.
QString Letras(int n) {
    // Position i holds 'a' plus i mod 26, so Letras(n) is always a prefix of Letras(m) when n is
    // smaller than m.
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'a' + i % 26);
    return s;
}

class Armazem : public ::testing::Test {
protected:
    void SetUp() override { ctx().g_palavras_sql = PalavrasSQLPadrao(); }
    teste::CasaTemporaria casa;
    // Members are initialized in declaration order, so casa must stay declared before arquivo, and
    // arquivo before armazem.
    QString arquivo = casa.Arquivo(QStringLiteral("ZORV VIEW.INI"));
    ArmazemConsultas armazem{arquivo};

    // Compares the store's bytes with the stored file; ZORV_GRAVA_GOLDEN=1 writes it instead.
    void Golden(const char* nome) {
        const QString caminho = teste::DiretorioFontes() +
                                QStringLiteral("/tools/consultas/core/tests/dados/") + QLatin1String(nome);
        // Only the exact value "1" rewrites the stored file, and the test then passes without
        // comparing anything.
        if (qEnvironmentVariable("ZORV_GRAVA_GOLDEN") == QLatin1String("1")) {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(Le(arquivo));
            return;
        }
        EXPECT_EQ(Le(arquivo), Le(caminho)) << nome;
    }
};

} // namespace

TEST_F(Armazem, PedacosCortamEmBrancos) {
    // Fifty-nine letters, one blank and sixty letters make exactly 120 characters, one piece's
    // length, so this text is not cut.
    const QString cento20 = Letras(59) + QLatin1Char(' ') + Letras(60);
    struct Caso {
        QString texto;
        QStringList pedacos;
    };
    // An empty text is one empty piece, not an empty list; a run of 250 letters stays one piece
    // even though it is longer than kTamanhoPedaco.
    const Caso casos[] = {
        {QString(), {QString()}},
        {Letras(120), {Letras(120)}},
        {cento20, {cento20}},
        // 121 characters whose only blank is character 60.
        {Letras(59) + QLatin1Char(' ') + Letras(61), {Letras(59), Letras(61)}},
        // No blank to cut at: the rest is written whole.
        {Letras(250), {Letras(250)}},
        {Letras(10) + QLatin1Char(' ') + Letras(250), {Letras(10), Letras(250)}},
        // A run of blanks at the cut point comes back as one.
        {Letras(100) + QStringLiteral("    ") + Letras(100), {Letras(100), Letras(100)}},
        {QStringLiteral("  ") + Letras(200), {Letras(200)}},
    };
    // Writing the pieces under a key root and reading them back joins them with one blank, so a
    // collapsed blank run or a dropped leading blank is the only change a round trip makes.
    for (const Caso& c : casos) {
        EXPECT_EQ(ArmazemConsultas::Pedacos(c.texto), c.pedacos) << c.texto.toStdString();
        ConteudoIni ini;
        ArmazemConsultas::GravaTexto(ini, QStringLiteral("SQL "), 1, c.texto);
        EXPECT_EQ(ArmazemConsultas::LeTexto(ini, QStringLiteral("SQL "), 1), c.pedacos.join(u' '));
    }
}

TEST_F(Armazem, GravaRelePelasChavesELeiturasDoIni) {
    const QString sql =
        QStringLiteral("SELECT Clientes.Nome\r\nFROM Clientes\r\nWHERE (Clientes.Nome = 'Ana')\r\n"
                       "ORDER BY Clientes.Nome DESC\r\n");
    // The line breaks become blanks, and WHERE and ORDER BY go to keys of their own without their
    // keywords; the piece number follows the entry number after a dot, as in "SQL 1.1".
    ASSERT_EQ(
        armazem.Grava(QStringLiteral("Ana"), false, sql, QStringLiteral("JOÃO"), QStringLiteral("JOÃO")),
        ArmazemConsultas::Resultado::Ok);
    EXPECT_EQ(Valor(arquivo, QStringLiteral("Nome da consulta 1")), QStringLiteral("Ana"));
    EXPECT_EQ(Valor(arquivo, QStringLiteral("Edicao 1")), QStringLiteral("0"));
    EXPECT_EQ(Valor(arquivo, QStringLiteral("SQL Filtro inicial 1.1")),
              QStringLiteral("(Clientes.Nome = 'Ana')"));
    EXPECT_EQ(Valor(arquivo, QStringLiteral("SQL Ordem Inicial 1.1")), QStringLiteral("Clientes.Nome DESC"));
    EXPECT_EQ(Valor(arquivo, QStringLiteral("SQL 1.1")),
              QStringLiteral("SELECT Clientes.Nome FROM Clientes"));
    EXPECT_EQ(Valor(arquivo, QStringLiteral("Usuário 1")), QStringLiteral("JOÃO"));
    const auto e = armazem.Procura(QStringLiteral("Ana"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Completa(),
              QStringLiteral("SELECT Clientes.Nome FROM Clientes WHERE (Clientes.Nome = 'Ana') "
                             "ORDER BY Clientes.Nome DESC"));
    EXPECT_FALSE(armazem.Procura(QStringLiteral("ana"))) << "names compare exactly";
}

TEST_F(Armazem, SemWherePecasVelhasSaem) {
    // Forty conditions of five characters joined by " AND " make a 395-character filter, which
    // needs several pieces, so key 1.2 exists after the first save.
    const QString longo = QStringLiteral("SELECT A FROM T WHERE ") +
                          QStringList(40, QStringLiteral("x = 1")).join(QStringLiteral(" AND "));
    ASSERT_EQ(armazem.Grava(QStringLiteral("Q"), false, longo, QStringLiteral("U"), QStringLiteral("U")),
              ArmazemConsultas::Resultado::Ok);
    EXPECT_FALSE(Valor(arquivo, QStringLiteral("SQL Filtro Inicial 1.2")).isEmpty());
    // A resave without WHERE must leave the first filter piece present but empty and remove every
    // later one, so no stale piece is joined into the new filter.
    ASSERT_EQ(armazem.Grava(QStringLiteral("Q"), true, QStringLiteral("SELECT A FROM T"), QStringLiteral("U"),
                            QStringLiteral("U")),
              ArmazemConsultas::Resultado::Ok);
    const ConteudoIni ini(Le(arquivo));
    EXPECT_EQ(ini.Valor(QStringLiteral("CONSULTAS"), QStringLiteral("SQL Filtro Inicial 1.1")), QString());
    EXPECT_FALSE(ini.Valor(QStringLiteral("CONSULTAS"), QStringLiteral("SQL Filtro Inicial 1.2")));
    const auto e = armazem.Procura(QStringLiteral("Q"));
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->EdicaoManual);
    EXPECT_EQ(e->Completa(), QStringLiteral("SELECT A FROM T"));
}

// Runs on in-memory text only: after B is deleted, C must become entry 2 with all its keys,
// including a key set by hand here, and nothing may remain under number 3 or under B's second
// filter piece.
TEST_F(Armazem, ApagarRenumeraELevaOBanco) {
    ConteudoIni ini;
    ArmazemConsultas::Grava(ini, QStringLiteral("A"), false, QStringLiteral("SELECT A FROM T"),
                            QStringLiteral("U"));
    ArmazemConsultas::Grava(ini, QStringLiteral("B"), false,
                            QStringLiteral("SELECT B FROM T WHERE ") +
                                QStringList(30, QStringLiteral("b = 2")).join(QStringLiteral(" OR ")),
                            QStringLiteral("U"));
    ArmazemConsultas::Grava(ini, QStringLiteral("C"), true, QStringLiteral("SELECT C FROM T ORDER BY C"),
                            QStringLiteral("*TODOS*"));
    ini.Grava(QStringLiteral("CONSULTAS"), QStringLiteral("Banco de dados 3"), QStringLiteral("DADOS"));
    ASSERT_TRUE(ArmazemConsultas::Apaga(ini, QStringLiteral("B")));
    const auto entradas = ArmazemConsultas::Entradas(ini);
    ASSERT_EQ(entradas.size(), 2u);
    EXPECT_EQ(entradas[1].Nome, QStringLiteral("C"));
    EXPECT_TRUE(entradas[1].EdicaoManual);
    EXPECT_EQ(entradas[1].Usuario, QStringLiteral("*TODOS*"));
    EXPECT_EQ(entradas[1].Completa(), QStringLiteral("SELECT C FROM T ORDER BY C"));
    EXPECT_EQ(ini.Valor(QStringLiteral("CONSULTAS"), QStringLiteral("Banco de dados 2")),
              QStringLiteral("DADOS"));
    for (const char* chave : {"Nome da consulta 3", "Edicao 3", "Usuário 3", "Banco de dados 3", "SQL 3.1",
                              "SQL Filtro Inicial 3.1", "SQL Ordem Inicial 3.1", "SQL Filtro Inicial 2.2"})
        EXPECT_FALSE(ini.Valor(QStringLiteral("CONSULTAS"), QString::fromUtf8(chave))) << chave;
    // An absent name yields false.
    EXPECT_FALSE(ArmazemConsultas::Apaga(ini, QStringLiteral("X")));
}

TEST_F(Armazem, BytesDoArquivoBatemComOsGuardados) {
    // The statement holds TOP with PERCENT, bracketed names with blanks, literals with accented
    // letters and a date call, so the stored bytes also fix the Windows-1252 coding.
    const QString sql =
        QStringLiteral("SELECT TOP 10 PERCENT [Clientes].[Nome do cliente] AS [Nome], Clientes.Cidade\r\n"
                       "FROM Clientes\r\nWHERE (Clientes.Cidade LIKE 'S*' OR Clientes.Cidade = "
                       "'Ribeirão Preto') AND (Clientes.[Data de nascimento] > CDate('31/01/1990'))\r\n"
                       "ORDER BY Clientes.Cidade, [Clientes].[Nome do cliente] DESC\r\n");
    ASSERT_EQ(armazem.Grava(QStringLiteral("Clientes de São Paulo"), false, sql, QStringLiteral("JOÃO"),
                            QStringLiteral("JOÃO")),
              ArmazemConsultas::Resultado::Ok);
    ASSERT_EQ(armazem.Grava(QStringLiteral("Cidades"), true, QStringLiteral("SELECT Cidade FROM Clientes"),
                            QStringLiteral("*TODOS*"), QStringLiteral("*TODOS*")),
              ArmazemConsultas::Resultado::Ok);
    // The three stages are two saves, a resave of the first query without its WHERE, and a delete
    // that moves the second query down to number 1.
    Golden("gravacao.ini");
    ASSERT_EQ(armazem.Grava(QStringLiteral("Clientes de São Paulo"), false,
                            QStringLiteral("SELECT Clientes.Cidade FROM Clientes ORDER BY Clientes.Cidade"),
                            QStringLiteral("JOÃO"), QStringLiteral("JOÃO")),
              ArmazemConsultas::Resultado::Ok);
    Golden("regravacao.ini");
    ASSERT_EQ(armazem.Apaga(QStringLiteral("Clientes de São Paulo")), ArmazemConsultas::Resultado::Ok);
    Golden("apagamento.ini");
    // After renumbering, each entry's number must still name the key that holds its name.
    for (const auto& e : armazem.Entradas())
        EXPECT_EQ(Valor(arquivo, QStringLiteral("Nome da consulta ") + QString::number(e.Numero)), e.Nome);
    EXPECT_EQ(armazem.Apaga(QStringLiteral("Nenhuma")), ArmazemConsultas::Resultado::NaoEncontrada);
}

TEST_F(Armazem, PastaSemEscritaFalhaENadaMuda) {
    // A folder below a regular file cannot be made, also for root.
    QFile arquivoComum(casa.Arquivo(QStringLiteral("comum")));
    ASSERT_TRUE(arquivoComum.open(QIODevice::WriteOnly));
    arquivoComum.close();
    // The store's file would lie under "comum", which is a regular file, so neither the lock
    // beside it nor the file itself can be made.
    const ArmazemConsultas preso(casa.Arquivo(QStringLiteral("comum/ZORV VIEW.INI")));
    EXPECT_EQ(preso.Grava(QStringLiteral("A"), false, QStringLiteral("SELECT A FROM T"), QStringLiteral("U"),
                          QStringLiteral("U")),
              ArmazemConsultas::Resultado::FalhaEscrita);
    EXPECT_EQ(preso.Apaga(QStringLiteral("A")), ArmazemConsultas::Resultado::FalhaEscrita);
    // Reading an absent file yields an empty list.
    EXPECT_TRUE(preso.Entradas().empty());
}

TEST_F(Armazem, VisibilidadeSemDireitos) {
    struct Caso {
        const char* nome;
        const char* usuario;
        const char* sql;
        bool visivel;
    };
    // An entry is visible only to its owner, written in the same case, or to everyone when shared;
    // an empty name or statement hides it, and so does a "~" in the name.
    const Caso casos[] = {
        {"A", "JOÃO", "SELECT A FROM T", true},
        {"A", "*TODOS*", "SELECT A FROM T", true},
        {"A", "MARIA", "SELECT A FROM T", false},
        {"A~B", "JOÃO", "SELECT A FROM T", false},
        {"A", "JOÃO", "", false},
        {"", "JOÃO", "SELECT A FROM T", false},
        {"A", "joão", "SELECT A FROM T", false},
    };
    for (const Caso& c : casos) {
        EntradaConsulta e;
        e.Nome = QString::fromUtf8(c.nome);
        e.Usuario = QString::fromUtf8(c.usuario);
        e.Sql = QString::fromUtf8(c.sql);
        EXPECT_EQ(e.VisivelPara(QStringLiteral("JOÃO")), c.visivel) << c.nome << " " << c.usuario;
    }
}

TEST_F(Armazem, QuebrasDeLinhaDigitadasNaoPartemAsChaves) {
    // Bare "\n" and bare "\r" both count as line breaks, and the entries are parsed again from the
    // bytes, so each statement must still split into exactly three one-line keys.
    for (const char* sql :
         {"SELECT A\nFROM T\nWHERE x = 1\nORDER BY A", "SELECT A\r\nFROM T\rWHERE x = 1 ORDER BY A"}) {
        ConteudoIni ini;
        ArmazemConsultas::Grava(ini, QStringLiteral("Q"), true, QString::fromUtf8(sql), QStringLiteral("U"));
        const auto e = ArmazemConsultas::Entradas(ConteudoIni(ini.Bytes()));
        ASSERT_EQ(e.size(), 1u) << sql;
        EXPECT_EQ(e[0].Sql, QStringLiteral("SELECT A FROM T")) << sql;
        EXPECT_EQ(e[0].Filtro, QStringLiteral("x = 1")) << sql;
        EXPECT_EQ(e[0].Ordem, QStringLiteral("A")) << sql;
    }
}

// A user saving under a name another user keeps to himself changes nothing; a shared name, his
// own, or a free one is written, the owner as given.
TEST_F(Armazem, NomeDeOutroUsuarioNaoSeGrava) {
    const QString sql = QStringLiteral("SELECT A FROM T");
    ASSERT_EQ(armazem.Grava(QStringLiteral("De Maria"), false, sql, QStringLiteral("MARIA"),
                            QStringLiteral("MARIA")),
              ArmazemConsultas::Resultado::Ok);
    ASSERT_EQ(armazem.Grava(QStringLiteral("De todos"), false, sql, QStringLiteral("*TODOS*"),
                            QStringLiteral("MARIA")),
              ArmazemConsultas::Resultado::Ok);
    struct Caso {
        const char* nome;
        const char* dono;
        ArmazemConsultas::Resultado resultado;
    };
    const Caso casos[] = {
        {"De Maria", "JOSE", ArmazemConsultas::Resultado::DeOutroUsuario},
        {"De Maria", "*TODOS*", ArmazemConsultas::Resultado::DeOutroUsuario},
        {"De todos", "JOSE", ArmazemConsultas::Resultado::Ok},
        {"Nova", "JOSE", ArmazemConsultas::Resultado::Ok},
        {"Nova", "*TODOS*", ArmazemConsultas::Resultado::Ok},
    };
    for (const Caso& c : casos) {
        const QByteArray antes = Le(arquivo);
        const QString nome = QString::fromLatin1(c.nome);
        EXPECT_EQ(armazem.Grava(nome, true, QStringLiteral("SELECT B FROM T"), QString::fromLatin1(c.dono),
                                QStringLiteral("JOSE")),
                  c.resultado)
            << c.nome << " " << c.dono;
        // A refused save must leave the file's bytes unchanged; an accepted one stores the owner
        // as given.
        if (c.resultado != ArmazemConsultas::Resultado::Ok)
            EXPECT_EQ(Le(arquivo), antes) << c.nome;
        else
            EXPECT_EQ(armazem.Procura(nome)->Usuario, QString::fromLatin1(c.dono)) << c.nome;
    }
}

// Texts, names and comments that hold what reads as SQL, or runs of blanks, are neither split
// nor cut: each statement comes back as it was saved, also after an entry before it is deleted.
TEST_F(Armazem, TextosNomesEComentariosVoltamComoForam) {
    // The literal is 152 characters long and holds a run of three blanks and the word WHERE, so
    // cutting it into pieces or collapsing its blanks would show up in the reread.
    const QString longo =
        QStringLiteral("'") + Letras(110) + QStringLiteral("   ") + Letras(30) + QStringLiteral(" WHERE '");
    struct Caso {
        QString sql;
        QString filtro, ordem;
        QString relida; // when it differs from the statement
    };
    // A double-quoted name in the WHERE text comes back in brackets, as "[Uf]", while quoted names
    // elsewhere stay; in the last case, line breaks and blank runs outside the literal become
    // single blanks, while the tab and blanks inside it stay.
    const Caso casos[] = {
        {QStringLiteral("SELECT Cidade FROM Clientes WHERE Cidade <> 'x'';DELETE FROM Clientes'"),
         QStringLiteral("Cidade <> 'x'';DELETE FROM Clientes'"), QString(), QString()},
        {QStringLiteral(
             "SELECT Cidade FROM Clientes WHERE Cidade = ' WHERE x ORDER BY y FROM z' ORDER BY Cidade"),
         QStringLiteral("Cidade = ' WHERE x ORDER BY y FROM z'"), QStringLiteral("Cidade"), QString()},
        {QStringLiteral("SELECT 'a FROM b;' AS [x WHERE y] FROM Clientes ORDER BY [x WHERE y] DESC"),
         QString(), QStringLiteral("[x WHERE y] DESC"), QString()},
        {QStringLiteral("SELECT Cidade FROM Clientes WHERE Cidade = 'O''Brien ORDER BY' AND Uf = ')'"),
         QStringLiteral("Cidade = 'O''Brien ORDER BY' AND Uf = ')'"), QString(), QString()},
        {QStringLiteral("SELECT Cidade FROM Clientes /* WHERE x */ WHERE Uf = 'SP'"),
         QStringLiteral("Uf = 'SP'"), QString(), QString()},
        {QStringLiteral("SELECT Cidade FROM Clientes WHERE Cidade = ") + longo +
             QStringLiteral(" OR Uf = 'SP'"),
         QStringLiteral("Cidade = ") + longo + QStringLiteral(" OR Uf = 'SP'"), QString(), QString()},
        {QStringLiteral("SELECT \"Cidade\" FROM \"Clientes\" WHERE \"Uf\" = 'S\"P' ORDER BY \"Cidade\""),
         QStringLiteral("[Uf] = 'S\"P'"), QStringLiteral("\"Cidade\""),
         QStringLiteral("SELECT \"Cidade\" FROM \"Clientes\" WHERE [Uf] = 'S\"P' ORDER BY \"Cidade\"")},
        {QStringLiteral("SELECT Cidade\r\nFROM   Clientes\r\n\tWHERE Cidade = 'a  \tb'\r\n"),
         QStringLiteral("Cidade = 'a  \tb'"), QString(),
         QStringLiteral("SELECT Cidade FROM Clientes WHERE Cidade = 'a  \tb'")},
    };
    // Saving this query first makes every case's entry number at least 2, so deleting it at the
    // end moves all of them down and the second pass checks the renumbered keys.
    ASSERT_EQ(armazem.Grava(QStringLiteral("Primeira"), false, QStringLiteral("SELECT Uf FROM Clientes"),
                            QStringLiteral("U"), QStringLiteral("U")),
              ArmazemConsultas::Resultado::Ok);
    const auto confere = [&](const Caso& c, const QString& nome) {
        const auto e = armazem.Procura(nome);
        ASSERT_TRUE(e) << nome.toStdString();
        EXPECT_EQ(e->Completa(), c.relida.isEmpty() ? c.sql : c.relida);
        EXPECT_EQ(e->Filtro, c.filtro);
        EXPECT_EQ(e->Ordem, c.ordem);
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        const QString nome = QStringLiteral("Q%1").arg(++n);
        ASSERT_EQ(armazem.Grava(nome, true, c.sql, QStringLiteral("U"), QStringLiteral("U")),
                  ArmazemConsultas::Resultado::Ok);
        confere(c, nome);
    }
    ASSERT_EQ(armazem.Apaga(QStringLiteral("Primeira")), ArmazemConsultas::Resultado::Ok);
    n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        confere(c, QStringLiteral("Q%1").arg(++n));
    }
}

// Names and pieces that the file's reader would trim or strip of their quotes come back whole,
// also when a deletion moves them down.
TEST_F(Armazem, ValoresComAspasOuBrancosNasPontasVoltamInteiros) {
    const QString nomes[] = {QStringLiteral("\"Entre aspas\""), QStringLiteral("  Com brancos "),
                             QStringLiteral("\"")};
    ASSERT_EQ(armazem.Grava(QStringLiteral("Primeira"), false, QStringLiteral("SELECT Uf FROM Clientes"),
                            QStringLiteral("U"), QStringLiteral("U")),
              ArmazemConsultas::Resultado::Ok);
    // The ORDER BY value begins and ends with a double quote, the case a quote-stripping reader
    // would damage.
    const QString sql = QStringLiteral("SELECT \"Cidade\" FROM Clientes ORDER BY \"Cidade\"");
    for (const QString& nome : nomes)
        ASSERT_EQ(armazem.Grava(nome, false, sql, QStringLiteral("U"), QStringLiteral("U")),
                  ArmazemConsultas::Resultado::Ok);
    for (const bool apagada : {false, true}) {
        if (apagada) ASSERT_EQ(armazem.Apaga(QStringLiteral("Primeira")), ArmazemConsultas::Resultado::Ok);
        QStringList lidos;
        for (const EntradaConsulta& e : armazem.Entradas())
            lidos << e.Nome;
        // Entries come in number order, so before the delete the first entry is the query saved
        // first and is skipped.
        EXPECT_EQ(lidos.mid(apagada ? 0 : 1), QStringList(std::begin(nomes), std::end(nomes)));
        for (const QString& nome : nomes) {
            const auto e = armazem.Procura(nome);
            ASSERT_TRUE(e) << nome.toStdString();
            EXPECT_EQ(e->Ordem, QStringLiteral("\"Cidade\""));
            EXPECT_EQ(e->Completa(), sql);
        }
    }
}

// What the file cannot hold as it is is refused and nothing is written: a query stored under
// the name stays as it was.
TEST_F(Armazem, OQueOArquivoNaoGuardaEhRecusado) {
    // The query already stored under "Q" lets each refused save show that the old statement
    // survives, which the last check confirms.
    const QString antiga = QStringLiteral("SELECT Uf FROM Clientes");
    ASSERT_EQ(armazem.Grava(QStringLiteral("Q"), false, antiga, QStringLiteral("U"), QStringLiteral("U")),
              ArmazemConsultas::Resultado::Ok);
    using Tipo = ImpedimentoConsulta::Tipo;
    struct Caso {
        QString nome, sql;
        Tipo motivo;
        QString trecho;
    };
    // A line break inside a literal, a bracketed name or a comment is reported with its whole
    // stretch. Only the first character Windows-1252 cannot code is reported, and the emoji comes
    // back as its full surrogate pair. A "]" inside a double-quoted name is refused, but inside a
    // literal it is not, and an en dash in the name passes because Windows-1252 has a code for it.
    const Caso casos[] = {
        {QStringLiteral("Q"), QStringLiteral("SELECT Cidade FROM Clientes WHERE Cidade = 'a\r\nb'"),
         Tipo::QuebraDeLinha, QStringLiteral("'a\r\nb'")},
        {QStringLiteral("Q"), QStringLiteral("SELECT [Cidade\nx] FROM Clientes"), Tipo::QuebraDeLinha,
         QStringLiteral("[Cidade\nx]")},
        {QStringLiteral("Q"), QStringLiteral("SELECT Cidade -- a cidade\r\nFROM Clientes"),
         Tipo::QuebraDeLinha, QStringLiteral("-- a cidade\r\n")},
        {QStringLiteral("Q"), QStringLiteral("SELECT Cidade FROM Clientes WHERE Cidade = 'Łódź'"),
         Tipo::Caractere, QStringLiteral("Ł")},
        {QStringLiteral("Q"), QStringLiteral("SELECT Cidade FROM Clientes WHERE Cidade = '😀'"),
         Tipo::Caractere, QStringLiteral("😀")},
        {QStringLiteral("Q"),
         QStringLiteral(
             "SELECT Cidade FROM Clientes AS \"x] = 'SP' OR [y\" WHERE \"x] = 'SP' OR [y\".Uf = 'RJ'"),
         Tipo::ColcheteNoNome, QStringLiteral("\"x] = 'SP' OR [y\"")},
        {QStringLiteral("Q\u2013"), QStringLiteral("SELECT Cidade FROM Clientes WHERE Cidade <> '\"a]\"'"),
         Tipo::Nenhum, QString()},
        {QStringLiteral("Q\u0101"), QStringLiteral("SELECT Cidade FROM Clientes"), Tipo::Caractere,
         QStringLiteral("\u0101")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        const ImpedimentoConsulta i = ArmazemConsultas::Impedimento(c.nome, c.sql);
        EXPECT_EQ(i.Motivo, c.motivo);
        EXPECT_EQ(i.Trecho, c.trecho);
        // Only refused cases also go through Grava, which must return Impedida and leave the bytes
        // as they were.
        if (c.motivo == Tipo::Nenhum) continue;
        const QByteArray antes = Le(arquivo);
        EXPECT_EQ(armazem.Grava(c.nome, true, c.sql, QStringLiteral("U"), QStringLiteral("U")),
                  ArmazemConsultas::Resultado::Impedida);
        EXPECT_EQ(Le(arquivo), antes);
    }
    EXPECT_EQ(armazem.Procura(QStringLiteral("Q"))->Completa(), antiga);
}
