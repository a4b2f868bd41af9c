#pragma once
// An error that a timer of the program meets again and again: its window comes once, the rest
// goes to the log, and the person goes on working through the menu.
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "BalcaoTeste.h"
#include "GAreaMDI.h"
#include "PessoaNosDialogos.h"
#include "RegistroCapturado.h"

namespace zorv::teste {

class ErroRepetido : public BalcaoTeste {
protected:
    // What the program wrote to its log.
    static QStringList& Registro() { return RegistroCapturado::Linhas(); }
    // A menu's entry picked as a person picks it: a click on the menu's title in the bar, then on
    // the entry.
    void ClicaNoMenu(const char* menu, const char* entrada) {
        QMenuBar* barra = janela->menuBar();
        QAction* titulo = janela->Menu(QString::fromLatin1(menu));
        ASSERT_NE(titulo, nullptr) << menu;
        Clica(barra, barra->actionGeometry(titulo).center());
        QMenu* lista = titulo->menu();
        ASSERT_TRUE(lista && lista->isVisible()) << menu << " did not open";
        QAction* item = janela->Menu(QString::fromLatin1(entrada));
        ASSERT_TRUE(item && item->isEnabled()) << entrada;
        Clica(lista, lista->actionGeometry(item).center());
    }
    int Janelas() const { return janela->AreaMDI()->subWindowList().size(); }
    // From here on each error window is closed by a click on its OK as it comes, up to `vezes`
    // of them (more than expected lets one that should not come be seen), the failure's own
    // words, in its details, kept in `detalhes`.
    static void PessoaFechaOsErros(RoteiroModal& pessoa, QStringList& detalhes, int vezes) {
        DBox::Instancia().ExibeJanela = nullptr;
        for (int i = 0; i < vezes; ++i)
            pessoa.Quando<frmMsgErros>(QStringLiteral("fecha o erro %1").arg(i),
                                       [&detalhes](frmMsgErros* caixa) {
                                           detalhes << caixa->txtDetalhes->toPlainText();
                                           Clica(caixa->botOk);
                                       });
    }
    // A trigger of the SQLite database that refuses every new row of the table with the text.
    void RecusaInclusao(const char* tabela, const char* texto) {
        Sql(QStringLiteral(
                "CREATE TRIGGER \"Recusa %1\" BEFORE INSERT ON \"%1\" BEGIN SELECT RAISE(ABORT, '%2'); END")
                .arg(QString::fromUtf8(tabela), QString::fromUtf8(texto)));
    }

    RegistroCapturado registro;
};

} // namespace zorv::teste
