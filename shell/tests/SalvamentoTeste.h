#pragma once
// The record-form tests' set-up (BancoFormTeste) with two clients and the test form over
// "Clientes".
#include <QApplication>
#include <QLineEdit>
#include <QTest>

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
    FormCadastroTeste* form = nullptr;
    short coluna = 0;
};

} // namespace zorv::teste
