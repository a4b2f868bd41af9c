/*
 * Builds an old database for the adapter to work on and a scripted answerer for its questions.
 * EstruturaAntiga rewrites the current structure text through Troca, and each edit must find its
 * target. CriaBancoAntigo points the context at that older text just long enough to create an
 * SQLite database from it and insert rows picked for edge cases. DecisoesTabela answers the run
 * from maps that DecisoesPadrao and Le fill, reading the table names out of the message texts.
 * Conteudo, Coluna, Bytes and Pasta read the results back as plain text for comparison, and each
 * SQL reader opens its own named connection and removes it before returning.
 */
#pragma once
// Shared by the adapter's tests and its process driver: an old database made from an older
// form of the real structure file, and decisions answered from a table.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QTextStream>
#include <gtest/gtest.h>
#include <stdexcept>

#include "CaixaMensagem.h"
#include "ConfiguracaoBanco.h"
#include "Contexto.h"
#include "DecisoesRadevacao.h"
#include "Embaralha.h"
#include "FuncoesSQLite.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "MotorBanco.h"
#include "MotorSQLite.h"
#include "Recursos.h"
#include "StringConexao.h"
#include "modRadeva.h"

namespace zorv::teste {

// Reads the whole file as UTF-8 and throws std::runtime_error, naming the path, when it cannot be
// opened, so a missing structure file fails the test loudly instead of yielding empty text.
inline QString LeTexto(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("não leu " + caminho.toStdString());
    return QString::fromUtf8(f.readAll());
}

// Truncates any existing file and writes the text as UTF-8, throwing when the file cannot be
// opened for writing.
inline void GravaTexto(const QString& caminho, const QString& texto) {
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("não gravou " + caminho.toStdString());
    f.write(texto.toUtf8());
}

// Replaces only the first occurrence. It throws when the text is absent, so a change in the real
// structure file that removes an expected fragment stops the test instead of silently leaving the
// newer form in place.
inline void Troca(QString& xml, const QString& de, const QString& para) {
    if (!xml.contains(de)) throw std::runtime_error("estrutura sem " + de.toStdString());
    xml.replace(xml.indexOf(de), de.size(), para);
}

// The real structure file as an older version had it: "Cor" was "Cores"; Clientes lacked
// "Tipo de pessoa", had "Apelido", a wider "Nome do cliente", a numeric "Cep" and a "Celular"
// of 13 characters (ten digits); the users' table kept its columns without the "PW~" prefix.
inline QString EstruturaAntiga(const QString& atual) {
    QString xml = atual;
    Troca(xml, QStringLiteral("<TABELA NOME=\"Cor\">"), QStringLiteral("<TABELA NOME=\"Cores\">"));
    Troca(xml,
          QStringLiteral("      <CAMPO NOME=\"Tipo de pessoa\" TIPO=\"TEXTO\" TAMANHO=\"10\" DECIMAL=\"0\" "
                         "NULO=\"1\"/>\n"),
          QStringLiteral(
              "      <CAMPO NOME=\"Apelido\" TIPO=\"TEXTO\" TAMANHO=\"20\" DECIMAL=\"0\" NULO=\"1\"/>\n"));
    Troca(xml, QStringLiteral("<CAMPO NOME=\"Nome do cliente\" TIPO=\"TEXTO\" MASCARA=\"@!\" TAMANHO=\"50\""),
          QStringLiteral("<CAMPO NOME=\"Nome do cliente\" TIPO=\"TEXTO\" MASCARA=\"@!\" TAMANHO=\"80\""));
    Troca(xml,
          QStringLiteral("<CAMPO NOME=\"Celular\" TIPO=\"TEXTO\" MASCARA=\"(99)#9999-9999\" TAMANHO=\"14\""),
          QStringLiteral("<CAMPO NOME=\"Celular\" TIPO=\"TEXTO\" MASCARA=\"(99)#999-9999\" TAMANHO=\"13\""));
    Troca(xml,
          QStringLiteral(
              "<CAMPO NOME=\"Cep\" TITULO=\"CEP\" TIPO=\"TEXTO\" MASCARA=\"99999-999\" TAMANHO=\"9\""),
          QStringLiteral(
              "<CAMPO NOME=\"Cep\" TITULO=\"CEP\" TIPO=\"NUMERICO\" MASCARA=\"99999999\" TAMANHO=\"8\""));
    // The users' table is cut out by position: from the start of its TABELA tag up to the first
    // closing tag after it. The closing tag itself is kept, which is why the replacement ends with
    // a newline and the indent that precedes it.
    const qsizetype i = xml.indexOf(QStringLiteral("<TABELA NOME=\"PW~Usuarios\""));
    const qsizetype f = xml.indexOf(QStringLiteral("</TABELA>"), i);
    xml.replace(i, f - i,
                QStringLiteral(
                    "<TABELA NOME=\"PW~Usuarios\" INVISIVEL=\"1\" SISTEMA=\"1\">\n"
                    "      <CAMPO NOME=\"Nome\" TIPO=\"TEXTO\" TAMANHO=\"50\" DECIMAL=\"0\" NULO=\"0\"/>\n"
                    "      <CAMPO NOME=\"Senha\" TIPO=\"TEXTO\" TAMANHO=\"50\" DECIMAL=\"0\" NULO=\"1\"/>\n"
                    "      <CAMPO NOME=\"Grupo\" TIPO=\"TEXTO\" TAMANHO=\"50\" DECIMAL=\"0\" NULO=\"1\"/>\n"
                    "      <CAMPO NOME=\"Obs\" TIPO=\"TEXTO\" TAMANHO=\"50\" DECIMAL=\"0\" NULO=\"1\"/>\n"
                    "      <INDICE NOME=\"Chave usuario\" TIPO=\"1\" SISTEMA=\"1\"><CAMPO "
                    "NOME=\"Nome\"/></INDICE>\n    "));
    return xml;
}

// The settings of a database on the private PostgreSQL server of the tests, written to
// ZORV.INI.
inline ConfiguracaoBanco ConfiguracaoPostgreSQL(const QString& banco) {
    ConfiguracaoBanco cfg;
    cfg.Tipo = BANCO_POSTGRESQL;
    cfg.Nome = banco;
    // The server is taken from the ZORV_PG_SOCKET environment variable, so these settings only
    // reach a database when the test environment has set it.
    cfg.Servidor = qEnvironmentVariable("ZORV_PG_SOCKET");
    cfg.Usuario = QStringLiteral("postgres");
    // The bracketed words are left as they are in the connection string, to be filled from the
    // other settings fields wherever the string is used.
    cfg.StringConnection =
        QStringLiteral("Host=[SERVER];Database=[DATABASE];User ID=[USER];Password=[PASSWORD]");
    // Writing the settings to ZORV.INI lets code that reads its configuration from the file, such
    // as the driver process, see this database.
    GravaConfiguracaoBanco(cfg);
    return cfg;
}

// The settings of an SQLite database "DADOS.db" in the folder, written to ZORV.INI.
inline ConfiguracaoBanco ConfiguracaoSQLite(const QString& pasta) {
    ConfiguracaoBanco cfg;
    // Starting from the stored SQLite settings keeps their other values, and only the type and
    // folder are overridden before the result is written back.
    LeConfiguracaoBanco(BANCO_SQLITE, cfg);
    cfg.Tipo = BANCO_SQLITE;
    cfg.Diretorio = pasta;
    GravaConfiguracaoBanco(cfg);
    return cfg;
}

// A long text, pictures with zero bytes, and the rows of the old database.
inline QString TextoLongo() {
    // Yields 5008 characters, 5000 of them 'x'. The non-ASCII end checks that the tail of a long
    // text survives the copy with its accents intact.
    return QString(5000, QLatin1Char('x')) + QStringLiteral(" fim ção");
}
inline QByteArray Figura() {
    // The length 16 is passed explicitly because the literal holds zero bytes, at which a plain
    // C-string constructor would stop. With 3000 more bytes the value is 3016 bytes long.
    return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + QByteArray(3000, '\x7f');
}

// Creates the old database at `arquivo` from the older structure and fills it. `extra` runs
// on the open database afterwards (to break a relation, say).
inline void CriaBancoAntigo(const QString& pasta, const std::function<void(GDataBase&)>& extra = {},
                            const ConfiguracaoBanco* outro = nullptr) {
    // The context's structure path is swapped to the older text while the database is created and
    // filled, then put back after the block, so code run later sees the real structure again.
    const QString atual = ctx().ArquivoEstrutura;
    const QString antiga = pasta + QStringLiteral("ANTIGA.XML");
    GravaTexto(antiga, EstruturaAntiga(LeTexto(atual)));
    ctx().ArquivoEstrutura = antiga;
    {
        GConnection c;
        GDataBase* b = c.Add(QStringLiteral("DADOS"));
        ConfiguracaoBanco cfg;
        LeConfiguracaoBanco(BANCO_SQLITE, cfg);
        cfg.Tipo = BANCO_SQLITE;
        cfg.Diretorio = pasta;
        // A caller may pass other settings in `outro`, for instance a PostgreSQL database, to
        // build the same old contents there instead of in the SQLite file in `pasta`.
        AplicaConfiguracao(outro ? *outro : cfg, *b);
        b->OpenConnection(true, false);
        // Builds an INSERT with every table and column name quoted by the engine and one '?' per
        // column. The values are bound in the order given, so `valores` must line up one for one
        // with `colunas`.
        const auto insere = [&](const QString& tabela, const QStringList& colunas,
                                const QVariantList& valores) {
            QStringList nomes, marcas;
            for (const QString& n : colunas) {
                nomes << MotorBanco::Aspas(n);
                marcas << QStringLiteral("?");
            }
            b->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(MotorBanco::Aspas(tabela), nomes.join(QLatin1Char(',')),
                                marcas.join(QLatin1Char(','))),
                       valores, true);
        };
        // The old Clientes layout, with Apelido and the numeric Cep that the older structure had;
        // each row below lists its values in exactly this order.
        const QStringList cli{QStringLiteral("Código do cliente"),
                              QStringLiteral("Nome do cliente"),
                              QStringLiteral("Data de nascimento"),
                              QStringLiteral("Cep"),
                              QStringLiteral("Apelido"),
                              QStringLiteral("Obs"),
                              QStringLiteral("Foto"),
                              QStringLiteral("Uf"),
                              QStringLiteral("Celular")};
        // Row one uses a leap-day date, an accented name with an apostrophe, a numeric Cep and a
        // 13-character Celular that fits the old width.
        insere(QStringLiteral("Clientes"), cli,
               {QStringLiteral("00000001"), QStringLiteral("JOÃO D'ÁVILA"),
                QStringLiteral("1980-02-29 00:00:00"), 12345678, QStringLiteral("JOCA"), TextoLongo(),
                Figura(), QStringLiteral("SP"), QStringLiteral("(19)9876-5432")});
        // Row two has a 70-character name of accented letters, wider than the new 50 yet within
        // the old 80, and every other column is Null.
        insere(QStringLiteral("Clientes"), cli,
               {QStringLiteral("00000002"), QString(70, QChar(0x00C9)), QVariant(), QVariant(), QVariant(),
                QVariant(), QVariant(), QVariant(), QVariant()});
        // Row three carries a time of day in its date, a CRLF inside the memo, a one-byte picture
        // holding a zero, and a phone number in another layout.
        insere(QStringLiteral("Clientes"), cli,
               {QStringLiteral("00000003"), QStringLiteral("ZÉ"), QStringLiteral("2001-12-31 13:45:00"),
                1001000, QStringLiteral("x"), QStringLiteral("linha 1\r\nlinha 2"), QByteArray(1, '\0'),
                QStringLiteral("RJ"), QStringLiteral("(11) 999-8888")});
        // The colours are written into "Cores", the old name of the table, which DecisoesPadrao
        // feeds into "Cor".
        for (const char* cor : {"AZUL", "VERMELHO", "AMARELO ÁGUA"})
            insere(QStringLiteral("Cores"), {QStringLiteral("Descrição da cor")}, {QString::fromUtf8(cor)});
        const QStringList cr{QStringLiteral("Código conta receber"),
                             QStringLiteral("Código do cliente"),
                             QStringLiteral("Valor"),
                             QStringLiteral("Dívida da conta"),
                             QStringLiteral("Data vencimento"),
                             QStringLiteral("Cod~lan")};
        // The amounts test four decimal places, a very small value and a large negative one; the
        // first row has a Null Cod~lan and the second a value.
        insere(QStringLiteral("Contas a receber"), cr,
               {QStringLiteral("00000010"), QStringLiteral("00000001"), 1234.5678, 0.0001,
                QStringLiteral("2024-03-10 00:00:00"), QVariant()});
        insere(QStringLiteral("Contas a receber"), cr,
               {QStringLiteral("00000011"), QStringLiteral("00000003"), -9999999.9999, QVariant(), QVariant(),
                QStringLiteral("L1")});
        // Inativo holds -1 and 0, the true and false of a logical field, in the two rows.
        insere(QStringLiteral("Peças ou serviços"),
               {QStringLiteral("Código da peça"), QStringLiteral("Descrição"), QStringLiteral("Inativo")},
               {QStringLiteral("P1"), QStringLiteral("PEÇA 'A'"), -1});
        insere(QStringLiteral("Peças ou serviços"),
               {QStringLiteral("Código da peça"), QStringLiteral("Descrição"), QStringLiteral("Inativo")},
               {QStringLiteral("P2"), QStringLiteral("SERVIÇO"), 0});
        // The group name is stored encoded by CodificaTexto, and the user columns below are
        // scrambled by EmbaralhaSenha, under the old names without the "PW~" prefix.
        insere(QStringLiteral("PW~Grupos"), {QStringLiteral("PW~Nome")},
               {CodificaTexto(QStringLiteral("ADMINISTRAÇÂO"))});
        insere(
            QStringLiteral("PW~Usuarios"),
            {QStringLiteral("Nome"), QStringLiteral("Senha"), QStringLiteral("Grupo"), QStringLiteral("Obs")},
            {EmbaralhaSenha(QStringLiteral("SUPERVISOR")), EmbaralhaSenha(QStringLiteral("SEGREDO")),
             EmbaralhaSenha(QStringLiteral("ADMINISTRAÇÃO")), QVariant()});
        // The second user gives only a name, with a Null password, so the other columns stay
        // empty.
        insere(QStringLiteral("PW~Usuarios"), {QStringLiteral("Nome"), QStringLiteral("Senha")},
               {EmbaralhaSenha(QStringLiteral("MARIA")), QVariant()});
        insere(QStringLiteral("SYS~Sequencial"), {QStringLiteral("SYS~Tabela"), QStringLiteral("SYS~Campo")},
               {QStringLiteral("Clientes"), QStringLiteral("Código do cliente")});
        // Runs while the database is still open inside the block, after every row above is in.
        if (extra) extra(*b);
    }
    ctx().ArquivoEstrutura = atual;
}

// Decisions answered from a table: the old table for a missing new one (by its name in upper
// case; absent: a new empty table), source texts per new field, the answers of questions, and
// where to cancel.
struct DecisoesTabela : DecisoesRadevacao {
    QMap<QString, QString> tabelas;               // NEW TABLE -> old table
    QMap<QString, QMap<QString, QString>> campos; // NEW TABLE -> {new field -> source text}
    QStringList cancelaNoMapeamento;              // NEW TABLEs whose mapping dialog cancels
    // The count is compared with esperas in Cede. With the default of -1 it never matches, because
    // esperas starts at 0 and only grows.
    int cancelaNaEspera = -1;                     // the wait point at which Cancela is answered Yes
    // Given back to every Yes/No question; any other style of message gets RESPOSTA_OK.
    int respostaPerguntas = RESPOSTA_NAO;
    // Every message text shown during the run, in order, for the test or driver to inspect
    // afterwards.
    QStringList mensagens;
    QStringList logsAbertos;
    int esperas = 0;
    // Must point to the run's state for cancelaNaEspera to have any effect, since Cede writes the
    // cancel there.
    EstadoRadeva* estado = nullptr;

    // Takes the text between the last `antes` and the first `depois` after it. For "Nova tabela
    // (COR)", the last "(" is at 12, so i is 13; ")" is at 16, which gives mid(13, 3) = "COR".
    static QString Entre(const QString& texto, const QString& antes, const QString& depois) {
        const qsizetype i = texto.lastIndexOf(antes) + antes.size();
        return texto.mid(i, texto.indexOf(depois, i) - i);
    }
    void EscolheTabela(EstadoRadeva& e, const QString& mensagem, const QStringList&) override {
        // A table name with no entry gives an empty text from QMap::value, so no old table feeds
        // the new one.
        e.vgTabelaOrigem = tabelas.value(Entre(mensagem, QStringLiteral("("), QStringLiteral(")")));
    }
    void RelacionaCampos(EstadoRadeva& e, const QString& mensagem) override {
        // A cancelled table sets the state and leaves the mapping untouched. Otherwise only the
        // new fields named in the map are overwritten, matched case-sensitively, and every other
        // field keeps the default that PreparaMapeamento gave it.
        const QString tabela = Entre(mensagem, QStringLiteral("Tabela "), QStringLiteral(". Relacione"));
        if (cancelaNoMapeamento.contains(tabela)) {
            e.vgEstado = ESTADO_CANCELADO;
            return;
        }
        const auto mapa = campos.value(tabela);
        for (auto it = mapa.begin(); it != mapa.end(); ++it) {
            const qsizetype i = e.vgCamposNovos.indexOf(it.key());
            if (i >= 0) e.vgCamposOrigem[i] = it.value();
        }
    }
    int Mensagem(const QString& texto, int estilo, const QString&) override {
        mensagens << texto;
        // Only the low three bits of the style are compared with CAIXA_SIM_NAO, so added flags in
        // the higher bits do not change which answer is given.
        return (estilo & 7) == CAIXA_SIM_NAO ? respostaPerguntas : RESPOSTA_OK;
    }
    void Cede() override {
        // For example, with cancelaNaEspera = 3 the third call sets the state to cancelled, and
        // the run then stops at that wait point.
        if (++esperas == cancelaNaEspera && estado) estado->vgEstado = ESTADO_CANCELADO;
    }
    void MostraLog(const QString& caminho) override { logsAbertos << caminho; }

    // The table from a file: "tabela|NEW|old", "campo|NEW|field|source", "resposta|6",
    // "cancela|n".
    void Le(const QString& caminho) {
        // Each non-empty line is split on '|', and kinds other than the four known ones are
        // ignored. Later lines override earlier keys, so a file read after DecisoesPadrao replaces
        // its entries: "campo|CLIENTES|Tipo de pessoa|JURÍDICA" changes that one constant. A
        // missing third or fourth part is read as empty text.
        for (const QString& linha : LeTexto(caminho).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList p = linha.split(QLatin1Char('|'));
            if (p.at(0) == QLatin1String("tabela")) tabelas[p.at(1)] = p.value(2);
            if (p.at(0) == QLatin1String("campo")) campos[p.at(1)][p.at(2)] = p.value(3);
            if (p.at(0) == QLatin1String("resposta")) respostaPerguntas = p.at(1).toInt();
            if (p.at(0) == QLatin1String("cancela")) cancelaNaEspera = p.at(1).toInt();
        }
    }
};

// The decisions of the usual case: "Cor" fed by "Cores"; Clientes' "Apelido" goes nowhere,
// "Tipo de pessoa" gets a constant; the users' fields from the older columns.
inline void DecisoesPadrao(DecisoesTabela& d) {
    // The keys are upper case because EscolheTabela and RelacionaCampos look up the names as they
    // are cut from the messages.
    d.tabelas[QStringLiteral("COR")] = QStringLiteral("Cores");
    // Only Tipo de pessoa needs an entry. Apelido has no new field to go to, and the other
    // Clientes fields already get their same-named old fields from PreparaMapeamento.
    d.campos[QStringLiteral("CLIENTES")][QStringLiteral("Tipo de pessoa")] = QStringLiteral("FÍSICA");
    // The whole PW~USUARIOS map is replaced: each prefixed new field is fed from the old column of
    // the same name without the prefix.
    d.campos[QStringLiteral("PW~USUARIOS")] = {{QStringLiteral("PW~Nome"), QStringLiteral("Nome")},
                                               {QStringLiteral("PW~Senha"), QStringLiteral("Senha")},
                                               {QStringLiteral("PW~Grupo"), QStringLiteral("Grupo")},
                                               {QStringLiteral("PW~Obs"), QStringLiteral("Obs")}};
}

// Every table's rows of a database file, as text, in rowid order.
inline QMap<QString, QStringList> Conteudo(const QString& arquivo) {
    QMap<QString, QStringList> tabelas;
    const QString nome = QStringLiteral("conteudo");
    {
        // A named connection keeps this reader apart from any default connection. The inner block
        // destroys the database handle and the queries before removeDatabase, as Qt expects before
        // a connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        // Read-write, so that closing it leaves no side file of a WAL database behind.
        db.setDatabaseName(arquivo);
        EXPECT_TRUE(db.open());
        QSqlQuery t(db);
        // Tables come in name order, and a cell is "<nulo>", the hex of its bytes, or its text. A
        // row holding a Null and one zero byte reads "<nulo>|00".
        t.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (t.next()) {
            const QString tabela = t.value(0).toString();
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT * FROM ") + MotorBanco::Aspas(tabela) +
                   QStringLiteral(" ORDER BY rowid"));
            QStringList linhas;
            while (q.next()) {
                QStringList celulas;
                for (int i = 0; i < q.record().count(); ++i) {
                    const QVariant v = q.value(i);
                    celulas << (v.isNull() ? QStringLiteral("<nulo>")
                                : v.typeId() == QMetaType::QByteArray
                                    ? QString::fromLatin1(v.toByteArray().toHex())
                                    : v.toString());
                }
                linhas << celulas.join(QLatin1Char('|'));
            }
            tabelas[tabela] = linhas;
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return tabelas;
}

inline QByteArray Bytes(const QString& arquivo) {
    QFile f(arquivo);
    // A file that cannot be opened reads as empty, just like an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QStringList Pasta(const QString& dir) {
    // Hidden and system entries are included and sorted by name, so any side file left next to a
    // database shows up in the listing.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// One query on the new database, first column of every row.
inline QStringList Coluna(const QString& arquivo, const QString& sql) {
    QStringList r;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("coluna"));
        db.setDatabaseName(arquivo);
        EXPECT_TRUE(db.open());
        // The program's own SQLite functions are registered on this connection, so queries that
        // call them can run here.
        RegistraFuncoesSQLite(MotorSQLite::Handle(db));
        QSqlQuery q(db);
        // A failing query is reported together with its SQL text; the rows read up to that point,
        // if any, are still returned.
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next())
            r << (q.value(0).isNull() ? QStringLiteral("<nulo>") : q.value(0).toString());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("coluna"));
    return r;
}

} // namespace zorv::teste
