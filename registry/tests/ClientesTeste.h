#pragma once
// The customer form in the real main window (JanelaCadastroTeste) with the program's key
// counters and rights, the clock pinned, and the error box's messages kept as text.
#include <QApplication>
#include <QLineEdit>
#include <functional>

#include "DBox.h"
#include "GListV.h"
#include "JanelaCadastroTeste.h"
#include "RegistroCadastros.h"
#include "RegistroForms.h"
#include "RelogioFixo.h"
#include "frmClientes.h"

namespace zorv::teste {

class ClientesTeste : public JanelaCadastroTeste {
protected:
    void SetUp() override {
        SessaoDoBalcao();
        RegistraFormsCadastro();
        JanelaCadastroTeste::SetUp();
        if (IsSkipped()) return;
        UsaConexaoDoPrograma();
        GuardaMensagens(true);
    }

    void Cliente(const char* codigo, const char* nome, const char* tipo = "FÍSICA") {
        Sql(QStringLiteral(
                "INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", \"Tipo de pessoa\") "
                "VALUES (?, ?, ?)"),
            {QString::fromUtf8(codigo), QString::fromUtf8(nome), QString::fromUtf8(tipo)});
    }

    // The form opened from its menu entry "&Cadastros" / "&Clientes".
    frmClientes* Abre() {
        form = AbreSemErro<frmClientes>("Menu_309(4)");
        sessao().g_inicia_alteracao = true;
        return form;
    }
    void Reabre() {
        janela.reset();
        janela = std::make_unique<mdiZORV>();
        janela->resize(1000, 700);
        janela->show();
        QApplication::processEvents();
        Abre();
    }

    FormataCampos* Campo(int i) const { return form->txtCampoTab(i); }
    QLineEdit* Texto(int i) const { return JanelaCadastroTeste::Texto(Campo(i)); }
    QWidget* Focado() const { return QApplication::focusWidget(); }
    void Digita(int i, const QString& texto) { BancoFormTeste::Digita(Texto(i), texto); }
    // Moves the focus from one control to another as Tab does.
    static void Foca(QWidget* w) { w->setFocus(Qt::TabFocusReason); }
    GListV* Grade(int i) const { return form->Grid().value(i); }
    // The counter of a table's key: value and pending reservations.
    QString Contador(const char* tabela, const char* campo) {
        return BancoFormTeste::Coluna(
                   QStringLiteral(
                       "SELECT \"SYS~Valor\" || '/' || \"SYS~Pendentes\" FROM \"SYS~Sequencial\" WHERE "
                       "\"SYS~Tabela\" = ? AND \"SYS~Campo\" = ?"),
                   {QString::fromUtf8(tabela), QString::fromUtf8(campo)})
            .value(0);
    }
    QStringList Coluna(const char* sql, const QVariantList& valores = {}) {
        return BancoFormTeste::Coluna(QString::fromUtf8(sql), valores);
    }
    void Sql(const char* sql, const QVariantList& valores = {}) {
        BancoFormTeste::Sql(QString::fromUtf8(sql), valores);
    }
    using BancoFormTeste::Sql;

    RelogioFixo hoje{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
    frmClientes* form = nullptr;
};

} // namespace zorv::teste
