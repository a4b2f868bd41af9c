#pragma once
// The supplier form in the real main window, on the customers' set-up (program counters and
// rights, the clock pinned, error-box texts kept).
#include <QTabWidget>

#include "ClientesTeste.h"
#include "RegistroFornecedores.h"
#include "frmForneced.h"

namespace zorv::teste {

class FornecedoresTeste : public ClientesTeste {
protected:
    void SetUp() override {
        RegistraFornecedores();
        ClientesTeste::SetUp();
    }
    void Fornecedor(const char* codigo, const char* nome, const char* tipo = "JURÍDICA") {
        Sql(QStringLiteral("INSERT INTO \"Fornecedores\" (\"Código do fornecedor\", \"Nome fantasia/nome\", "
                           "\"Tipo de pessoa\") VALUES (?, ?, ?)"),
            {QString::fromUtf8(codigo), QString::fromUtf8(nome), QString::fromUtf8(tipo)});
    }
    // The form opened from "&Cadastros" / "&Fornecedores".
    frmForneced* AbreFornecedores() {
        forn = AbreSemErro<frmForneced>("Menu_309(5)");
        sessao().g_inicia_alteracao = true;
        return forn;
    }
    FormataCampos* Campo(int i) const { return forn->txtCampoTab(i); }
    QLineEdit* Texto(int i) const { return JanelaCadastroTeste::Texto(Campo(i)); }
    void Digita(int i, const QString& texto) {
        forn->Tabs()->setCurrentIndex(i >= frmForneced::CpFundacao ? 1 : 0);
        BancoFormTeste::Digita(Texto(i), texto);
    }
    // Focus as Tab gives it, on the field's tab.
    void Foca(int i) {
        forn->Tabs()->setCurrentIndex(i >= frmForneced::CpFundacao ? 1 : 0);
        Texto(i)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    GListV* Contatos() const { return forn->Grid().value(0); }

    frmForneced* forn = nullptr;
};

} // namespace zorv::teste
