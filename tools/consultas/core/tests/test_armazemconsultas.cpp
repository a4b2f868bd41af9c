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

QByteArray Le(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

QString Valor(const QString& arquivo, const QString& chave) {
    return LeIni(QStringLiteral("CONSULTAS"), chave, arquivo);
}

// A text of n characters without blanks, made of the letters a to z in turn.
QString Letras(int n) {
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'a' + i % 26);
    return s;
}

class Armazem : public ::testing::Test {
protected:
    void SetUp() override { ctx().g_palavras_sql = PalavrasSQLPadrao(); }
    teste::CasaTemporaria casa;
    QString arquivo = casa.Arquivo(QStringLiteral("ZORV VIEW.INI"));
    ArmazemConsultas armazem{arquivo};

    // Compares the store's bytes with the stored file; ZORV_GRAVA_GOLDEN=1 writes it instead.
    void Golden(const char* nome) {
        const QString caminho = teste::DiretorioFontes() +
                                QStringLiteral("/tools/consultas/core/tests/dados/") + QLatin1String(nome);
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
    const QString cento20 = Letras(59) + QLatin1Char(' ') + Letras(60);
    struct Caso {
        QString texto;
        QStringList pedacos;
    };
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
    const QString longo = QStringLiteral("SELECT A FROM T WHERE ") +
                          QStringList(40, QStringLiteral("x = 1")).join(QStringLiteral(" AND "));
    ASSERT_EQ(armazem.Grava(QStringLiteral("Q"), false, longo, QStringLiteral("U"), QStringLiteral("U")),
              ArmazemConsultas::Resultado::Ok);
    EXPECT_FALSE(Valor(arquivo, QStringLiteral("SQL Filtro Inicial 1.2")).isEmpty());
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
    EXPECT_FALSE(ArmazemConsultas::Apaga(ini, QStringLiteral("X")));
}

TEST_F(Armazem, BytesDoArquivoBatemComOsGuardados) {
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
    Golden("gravacao.ini");
    ASSERT_EQ(armazem.Grava(QStringLiteral("Clientes de São Paulo"), false,
                            QStringLiteral("SELECT Clientes.Cidade FROM Clientes ORDER BY Clientes.Cidade"),
                            QStringLiteral("JOÃO"), QStringLiteral("JOÃO")),
              ArmazemConsultas::Resultado::Ok);
    Golden("regravacao.ini");
    ASSERT_EQ(armazem.Apaga(QStringLiteral("Clientes de São Paulo")), ArmazemConsultas::Resultado::Ok);
    Golden("apagamento.ini");
    for (const auto& e : armazem.Entradas())
        EXPECT_EQ(Valor(arquivo, QStringLiteral("Nome da consulta ") + QString::number(e.Numero)), e.Nome);
    EXPECT_EQ(armazem.Apaga(QStringLiteral("Nenhuma")), ArmazemConsultas::Resultado::NaoEncontrada);
}

TEST_F(Armazem, PastaSemEscritaFalhaENadaMuda) {
    // A folder below a regular file cannot be made, also for root.
    QFile arquivoComum(casa.Arquivo(QStringLiteral("comum")));
    ASSERT_TRUE(arquivoComum.open(QIODevice::WriteOnly));
    arquivoComum.close();
    const ArmazemConsultas preso(casa.Arquivo(QStringLiteral("comum/ZORV VIEW.INI")));
    EXPECT_EQ(preso.Grava(QStringLiteral("A"), false, QStringLiteral("SELECT A FROM T"), QStringLiteral("U"),
                          QStringLiteral("U")),
              ArmazemConsultas::Resultado::FalhaEscrita);
    EXPECT_EQ(preso.Apaga(QStringLiteral("A")), ArmazemConsultas::Resultado::FalhaEscrita);
    EXPECT_TRUE(preso.Entradas().empty());
}

TEST_F(Armazem, VisibilidadeSemDireitos) {
    struct Caso {
        const char* nome;
        const char* usuario;
        const char* sql;
        bool visivel;
    };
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
        if (c.resultado != ArmazemConsultas::Resultado::Ok)
            EXPECT_EQ(Le(arquivo), antes) << c.nome;
        else
            EXPECT_EQ(armazem.Procura(nome)->Usuario, QString::fromLatin1(c.dono)) << c.nome;
    }
}
