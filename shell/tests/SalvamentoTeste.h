#pragma once
// The record-form tests' set-up (BancoFormTeste) with two clients and the test form over
// "Clientes".
#include <QApplication>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <csignal>

#include "BancoFormTeste.h"
#include "FormCadastroTeste.h"
#include "Sessao.h"

namespace zorv::teste {

class SalvamentoTeste : public BancoFormTeste {
protected:
    void SetUp() override {
        BancoFormTeste::SetUp();
        if (IsSkipped()) return;
        for (const auto& [codigo, nome] : {std::pair{"00000901", "ANA"}, std::pair{"00000902", "BETO"}})
            Sql("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", \"Cidade\") VALUES "
                "(?, ?, ?)",
                {codigo, nome, "RECIFE"});
    }
    void TearDown() override {
        delete form;
        BancoFormTeste::TearDown();
    }

    FormCadastroTeste* AbreForm(QWidget* pai = nullptr) {
        form = new FormCadastroTeste(*banco, pai);
        form->Carrega();
        form->show();
        // As the form's activation does.
        sessao().g_inicia_alteracao = true;
        return form;
    }
    // Types into bound field i as a user does: the first change starts the edit.
    void Digita(int i, const QString& texto) { BancoFormTeste::Digita(form->Texto(i), texto); }
    QString Cliente(const QString& coluna, const QString& codigo = QStringLiteral("00000901")) {
        return Coluna(QStringLiteral("SELECT \"%1\" FROM \"Clientes\" WHERE \"Código do cliente\" = ?")
                          .arg(coluna),
                      {codigo})
            .value(0);
    }
    QStringList Dependentes() {
        return Coluna(
            "SELECT \"Cod~lan\" || ':' || coalesce(\"Nome do cliente\", '') FROM \"Contas a receber\" "
            "ORDER BY 1");
    }
    // Starts a workstation that inserts records through the form, `vezes` times, and kills it
    // (SIGKILL) somewhere in its saves, after the first one; `antes` are commands it gets first.
    // Answers how many saves were reported done.
    int MataDuranteInclusoes(int vezes, const QList<QStringList>& antes = {}) {
        QRandomGenerator sorteio(20261213);
        int salvos = 0;
        for (int vez = 0; vez < vezes; ++vez) {
            auto e = Estacao();
            for (const QStringList& comando : antes)
                EXPECT_EQ(e->Manda(comando), "ok");
            e->processo.write("insere\n");
            if (!e->processo.waitForReadyRead(30000)) {
                ADD_FAILURE() << e->processo.readAllStandardError().toStdString();
                return salvos;
            }
            QThread::usleep(sorteio.bounded(0, 30000));
            ::kill(pid_t(e->processo.processId()), SIGKILL);
            e->processo.waitForFinished();
            salvos += int(e->processo.readAllStandardOutput().count("ok "));
        }
        return salvos;
    }
    // The keys of the records added besides the two of the set-up.
    QStringList ClientesNovos() {
        return Coluna("SELECT \"Código do cliente\" FROM \"Clientes\" WHERE \"Código do cliente\" "
                      "NOT IN ('00000901', '00000902') ORDER BY 1");
    }
    // Each new record's dependent row, as Dependentes() lists them.
    QStringList DependentesEsperados(const QStringList& clientes) {
        QStringList r;
        for (const QString& c : clientes)
            r << "CLI" + c + ":" + Cliente("Nome do cliente", c);
        return r;
    }

    FormCadastroTeste* form = nullptr;
    short coluna = 0;
};

} // namespace zorv::teste
