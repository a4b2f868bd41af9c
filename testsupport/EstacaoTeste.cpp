// A second workstation for the record-form tests: its own process, station name and
// connection to the test's database. It reads one command a line (fields separated by tabs)
// and answers one line per command. Arguments: "sqlite" or "pg", the test's home folder (with
// ZORV.XML and ZORV.RES), the database (file name or PostgreSQL database name).
#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "CadastroPrograma.h"
#include "CadastroTeste.h"
#include "ComandosCadastro.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DBox.h"
#include "ErrosBanco.h"
#include "EstruturaTeste.h"
#include "FormCadastroTeste.h"
#include "GConnection.h"
#include "Janelas.h"
#include "Recursos.h"
#include "Sequencial.h"
#include "Sessao.h"
#include "frmMsgErros.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Waits pass in a few real milliseconds, so two stations contend without slowing the run; a
// wait still lasts long enough for the other station to finish its save on a loaded machine.
class EsperaCurta : public RelogioEspera {
public:
    qint64 Milissegundos() override { return relogio_.elapsed() + avanco_; }
    void Aguarda(qint64 ms, bool) override {
        ++esperas;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(ms, 25)));
        avanco_ += ms;
    }
    int esperas = 0;

private:
    QElapsedTimer relogio_ = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    qint64 avanco_ = 0;
};

struct Estacao {
    GConnection conexao;
    GDataBase* banco = nullptr;
    std::unique_ptr<CadastroTeste> cadastro;
    EsperaCurta espera;
    long ultimoErro = 0;

    void Sql(const QString& sql, const QVariantList& valores = {}) {
        banco->Execute(sql, valores, true).finish();
    }

    // Saves the client's record n times, each from what it reads: the name holds a count that
    // every save raises by one.
    QString Salva(const QString& codigo, int vezes) {
        FormCadastroTeste form(*banco);
        form.SetVgFiltroInicial(QStringLiteral("[Código do cliente] = '%1'").arg(codigo));
        form.Carrega();
        int feitas = 0, recusadas = 0, desistencias = 0, outras = 0;
        for (int i = 0; i < vezes; ++i) {
            form.Reposition(true);
            const int lido = form.Campo(1)->Value().toString().toInt();
            sessao().g_inicia_alteracao = true;
            form.Campo(1)->SetValue(QString::number(lido + 1));
            if (form.vgSituacao() == SitVendo) form.SetVgSituacao(SitAlterando);
            ultimoErro = 0;
            short coluna = 0;
            SalvaDados(&form, coluna);
            if (form.vgSituacao() == SitVendo) {
                ++feitas;
                continue;
            }
            // A save that outlived its lock waits is reported to the user and undone, like a
            // refusal; on a loaded machine the other station may hold the row that long.
            (ultimoErro == 3600 ? recusadas : ultimoErro == kErroBloqueio ? desistencias : outras)++;
            CancelaAlteracoes(&form);
        }
        return QStringLiteral("feitas %1 recusadas %2 outras %3 esperas %4 desistencias %5")
            .arg(feitas)
            .arg(recusadas)
            .arg(outras)
            .arg(espera.esperas)
            .arg(desistencias);
    }

    // New records, one after the other, until the process is stopped: each reported once saved.
    QString Insere() {
        FormCadastroTeste form(*banco);
        form.Carrega();
        for (int i = 0;; ++i) {
            IncluiRegistro(&form);
            form.Campo(1)->SetValue(QStringLiteral("CLIENTE %1").arg(i));
            short coluna = 0;
            SalvaDados(&form, coluna);
            if (form.vgSituacao() != SitVendo) return QStringLiteral("falhou %1").arg(ultimoErro);
            std::printf("ok %s\n", qPrintable(form.Chave()));
            std::fflush(stdout);
        }
    }
};

using Comando = std::function<QString(Estacao&, const QStringList&)>;

// The commands, by name; later tests add theirs here.
const std::vector<std::pair<QString, Comando>>& Comandos() {
    static const std::vector<std::pair<QString, Comando>> tabela = {
        // Holds the client's row locked (a write transaction) until "solta".
        {QStringLiteral("trava"),
         [](Estacao& e, const QStringList& a) {
             e.banco->BeginTrans();
             e.Sql(QStringLiteral(
                       "UPDATE \"Clientes\" SET \"Cidade\" = \"Cidade\" WHERE \"Código do cliente\" = ?"),
                   {a.value(1)});
             return QStringLiteral("travado");
         }},
        {QStringLiteral("solta"),
         [](Estacao& e, const QStringList&) {
             e.banco->CommitTrans();
             return QStringLiteral("solto");
         }},
        // Changes one column of the client's row.
        {QStringLiteral("altera"),
         [](Estacao& e, const QStringList& a) {
             e.Sql(QStringLiteral("UPDATE \"Clientes\" SET \"%1\" = ? WHERE \"Código do cliente\" = ?")
                       .arg(a.value(2)),
                   {a.value(3), a.value(1)});
             return QStringLiteral("ok");
         }},
        {QStringLiteral("exclui"),
         [](Estacao& e, const QStringList& a) {
             e.Sql(QStringLiteral("DELETE FROM \"Clientes\" WHERE \"Código do cliente\" = ?"), {a.value(1)});
             return QStringLiteral("ok");
         }},
        // Any statement with its values bound (the fields after it), inside "inicia" when one
        // was begun.
        {QStringLiteral("executa"),
         [](Estacao& e, const QStringList& a) {
             QVariantList valores;
             for (const QString& v : a.mid(2))
                 valores << (v == QLatin1String("<null>") ? QVariant() : QVariant(v));
             e.Sql(a.value(1), valores);
             return QStringLiteral("ok");
         }},
        {QStringLiteral("inicia"),
         [](Estacao& e, const QStringList&) {
             e.banco->BeginTrans();
             return QStringLiteral("iniciado");
         }},
        {QStringLiteral("salva"),
         [](Estacao& e, const QStringList& a) { return e.Salva(a.value(1), a.value(2).toInt()); }},
        {QStringLiteral("insere"), [](Estacao& e, const QStringList&) { return e.Insere(); }},
        // From now on the forms reserve their keys through the program's counters
        // (SYS~Sequencial) instead of the stand-in.
        {QStringLiteral("contadores"),
         [](Estacao& e, const QStringList&) {
             e.cadastro.reset();
             DefineCadastro(&CadastroDoPrograma());
             return QStringLiteral("ok");
         }},
        // Reserves n values of a key counter (table, column, parent key or empty, n) through the
        // program's counters and answers them, blank-separated.
        {QStringLiteral("reserva"),
         [](Estacao& e, const QStringList& a) {
             const QVariantList partes = a.value(3).isEmpty() ? QVariantList{} : QVariantList{a.value(3)};
             QStringList valores;
             for (int i = a.value(4).toInt(); i > 0; --i)
                 valores << ProximoSequencial(*e.banco, a.value(1), a.value(2), QVariant(), 1, partes).toString();
             return valores.join(u' ');
         }},
    };
    return tabela;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "uso: %s sqlite|pg CASA BANCO\n", argv[0]);
        return 2;
    }
    const QString casa = QString::fromLocal8Bit(argv[2]);
    ctx().g_dir_app = casa.endsWith(u'/') ? casa : casa + u'/';
    ctx().ArquivoEstrutura = ctx().g_dir_app + QStringLiteral("ZORV.XML");
    ctx().ArquivoRecursos = ctx().g_dir_app + QStringLiteral("ZORV.RES");
    ctx().g_estacao = QStringLiteral("ESTACAO2 - ");
    sessao().g_id_sessao = NovoIdSessao();
    AbreArquivoRecursos();
    Estacao e;
    try {
        const QString banco = QString::fromLocal8Bit(argv[3]);
        e.banco = QByteArray(argv[1]) == "pg" ? BancoPostgreSQL(e.conexao, banco)
                                              : BancoSQLite(e.conexao, ctx().g_dir_app, banco);
        e.banco->OpenConnection(false);
        DefineConexaoAplicacao(&e.conexao);
        e.cadastro = std::make_unique<CadastroTeste>(*e.banco);
    } catch (const std::exception& erro) {
        std::fprintf(stderr, "%s\n", erro.what());
        return 1;
    }
    DefineRelogioEspera(&e.espera);
    DBox::Instancia().ExibeJanela = [&e](frmMsgErros& janela) {
        e.ultimoErro = DBox::Instancia().NumErro();
        janela.close();
    };
    std::string linha;
    while (std::getline(std::cin, linha)) {
        const QStringList partes = QString::fromStdString(linha).split(u'\t');
        if (partes.value(0) == QLatin1String("fim")) break;
        QString resposta = QStringLiteral("desconhecido");
        for (const auto& [nome, comando] : Comandos())
            if (nome == partes.value(0)) {
                try {
                    resposta = comando(e, partes);
                } catch (const std::exception& erro) {
                    resposta = QStringLiteral("erro ") + QString::fromUtf8(erro.what());
                }
            }
        std::printf("%s\n", qPrintable(resposta));
        std::fflush(stdout);
    }
    DefineRelogioEspera(nullptr);
    DefineConexaoAplicacao(nullptr);
    return 0;
}
