#pragma once
// The stock forms in the real main window (JanelaCadastroTeste) on SQLite, with the tests' key
// counters and rights, the logged user, the program clock pinned and the stock forms
// registered for their menu entries.
#include <QLineEdit>

#include "Abridores.h"
#include "ComandosCadastro.h"
#include "JanelaCadastroTeste.h"
#include "RegistroEstoque.h"
#include "RelogioFixo.h"

namespace zorv::teste {

class JanelaEstoque : public JanelaCadastroTeste {
protected:
    JanelaEstoque() { contadoresDeTeste = true; }
    void SetUp() override {
        ctx().UsuarioLogado = QStringLiteral("MARIA");
        JanelaCadastroTeste::SetUp();
        if (IsSkipped()) return;
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& j) {
            erros << DBox::Instancia().NumErro();
            textosErro << DBox::Instancia().FunctionName() + u' ' + DBox::Instancia().Description;
            j.close();
        };
        RegistraFormsEstoque();
        janela->resize(1100, 800);
        janela->AtualizaEntradasRegistradas();
    }

    template <typename T>
    T* Abre(const char* menu) {
        T* form = AbrePeloMenu<T>(menu);
        EXPECT_NE(form, nullptr) << textosErro.join('\n').toStdString();
        // As the form's activation does.
        sessao().g_inicia_alteracao = true;
        return form;
    }
    static void Digita(FormataCampos* campo, const QString& texto) { BancoFormTeste::Digita(Texto(campo), texto); }
    double Numero(const QString& sql, const QVariantList& valores = {}) {
        QSqlQuery q = banco->Execute(sql, valores, true);
        return q.next() ? q.value(0).toDouble() : -1;
    }
    void InserePeca(const QString& codigo, const QString& tipo, double entradas, double saidas, double atual) {
        Sql("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Tipo\", \"Descrição\", \"Entradas\", \"Saídas\", "
            "\"Estoque atual\") VALUES (?, ?, ?, ?, ?, ?)",
            {codigo, tipo, QStringLiteral("PEÇA ") + codigo, entradas, saidas, atual});
    }
    // The main window's save; true when it neither asked nor failed.
    bool Salva(QWidget* form) {
        short coluna = 0;
        const qsizetype antes = erros.size() + caixas.size();
        SalvaDados(form, coluna);
        QApplication::processEvents();
        return erros.size() + caixas.size() == antes;
    }

    RelogioFixo relogioFixo{QDateTime(QDate(2013, 5, 31), QTime(10, 0))};
    QStringList textosErro;
};

} // namespace zorv::teste
