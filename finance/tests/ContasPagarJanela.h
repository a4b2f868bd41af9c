#pragma once
// The payables windows in the real main window (JanelaCadastroTeste) with the program's key
// counters and rights on the session's connection, the clock pinned at 15 March 2024 10:00,
// "," as the decimal separator, a supplier "0000001" and the error box's messages kept.
#include <QApplication>
#include <QLineEdit>

#include "ContasPagarTeste.h"
#include "DBox.h"
#include "JanelaCadastroTeste.h"
#include "RegistroContasPagar.h"
#include "RelogioFixo.h"

namespace zorv::teste {

class ContasPagarJanela : public JanelaCadastroTeste {
protected:
    void SetUp() override {
        SessaoDoBalcao();
        ctx().g_sep_decimal = QStringLiteral(",");
        RegistraFormsPagar();
        JanelaCadastroTeste::SetUp();
        if (IsSkipped()) return;
        UsaConexaoDoPrograma();
        GuardaMensagens(false);
        InsereFornecedor(*banco, QStringLiteral("0000001"), QStringLiteral("FORNECEDOR UM"));
    }
    static QWidget* Focado() { return QApplication::focusWidget(); }
    static void DigitaNo(FormataCampos* c, const QString& texto) { Digita(Texto(c), texto); }
    QString Linha(const char* codigo, const char* colunas) {
        return LinhaConta(*banco, QString::fromUtf8(codigo), QString::fromUtf8(colunas));
    }

    RelogioFixo hoje{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
};

} // namespace zorv::teste
