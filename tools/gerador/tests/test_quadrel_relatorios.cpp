// The report generator's second group of wrappers over the stand-in library: the arguments each
// routine receives (after the folder call, or without it for the string encryption), the
// command a report kind makes, the refusal of an unknown kind, the one message of a failing
// routine, and the generator's module window brought to the front.
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "EsperaTeste.h"
#include "GeradorTeste.h"
#include "Quadrel.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Fixture for the wrapper tests. Pasta() is the log line of the folder call, carrying the
// application folder from the context, and Erro() is the message box text a failing routine must
// produce for the wrapper named in it.
class Relatorios : public GeradorTeste {
protected:
    QString Pasta() const { return "P_SetaDiretorioCorrente\t" + ctx().g_dir_app; }
    static QString Erro(const char* wrapper) {
        return QString::fromUtf8("16 ZORV Erro 1234 (falha de teste) na função ") + wrapper +
               QString::fromUtf8(" de Módulo Quadrel");
    }

    // The log of library calls. Each check calls Esquece() before the wrapper and then compares
    // Lidas() with the lines it expects.
    ChamadasBiblioteca chamadas;
};

// One wrapper call and the log line it must leave. When pasta is false, no folder line comes
// before that line.
struct Caso {
    const char* wrapper;
    const char* rotina;
    std::function<void()> chama;
    QString recebido; // the routine's line in the library's log
    bool pasta = true;
};

// These are globals because the lambdas in the constant table capture nothing. They carry the
// encryption's input and result out to the test body.
QString encriptado;
QString claro;

// In the TR_Relatorio cases the kind becomes the middle field of the braces: 0 gives 2, 1 gives 6,
// 2 gives 7 and 3 gives 8. The report and its parameter fill the outer fields untouched, so "%1"
// and "%2" arrive literally. An empty group is replaced by OFICINA.
const Caso kCasos[] = {
    {"TR_ImportaRelatorios", "P_ImportaRelatorios",
     [] { Quadrel::TR_ImportaRelatorios("", "relatórios.qrl"); },
     QString::fromUtf8("P_ImportaRelatorios\tOFICINA\trelatórios.qrl")},
    {"TR_ImportaRelatorios", "P_ImportaRelatorios", [] { Quadrel::TR_ImportaRelatorios("GERÊNCIA", ""); },
     QString::fromUtf8("P_ImportaRelatorios\tGERÊNCIA\t")},
    {"TR_AcessoRelatorios", "P_AcessoRelatorios", [] { Quadrel::TR_AcessoRelatorios("", "x|y"); },
     "P_AcessoRelatorios\tOFICINA\tx|y"},
    {"TR_EnCryptaString", "P_EnCryptaString",
     [] {
         // Both texts are reset inside the call, so each run of the case starts from the same
         // input and an empty result.
         claro = QString::fromUtf8("senha ção");
         encriptado.clear();
         Quadrel::TR_EnCryptaString(claro, encriptado);
     },
     QString::fromUtf8("P_EnCryptaString\tsenha ção\t"), false},
    // The logged user's group goes, whatever the caller's; a filter without "{" as it is.
    {"TR_ExecutaModulos", "P_ExecutaModulos",
     [] { Quadrel::TR_ExecutaModulos("{5|2|x}", "OUTRO", "|Nome|Zé", "a", "b"); },
     QString::fromUtf8("P_ExecutaModulos\t{5|2|x}\tOFICINA\t|Nome|Zé\ta\tb")},
    {"TR_ExecutaModulos", "P_ExecutaModulos", [] { Quadrel::TR_Relatorio("42", "", 0, "p", "t1", "t2"); },
     "P_ExecutaModulos\t{42|2|p}\tOFICINA\t\tt1\tt2"},
    {"TR_ExecutaModulos", "P_ExecutaModulos", [] { Quadrel::TR_Relatorio("42", "", 1, "", "", ""); },
     "P_ExecutaModulos\t{42|6|}\tOFICINA\t\t\t"},
    {"TR_ExecutaModulos", "P_ExecutaModulos", [] { Quadrel::TR_Relatorio("R7", "", 2, "q", "", ""); },
     "P_ExecutaModulos\t{R7|7|q}\tOFICINA\t\t\t"},
    {"TR_ExecutaModulos", "P_ExecutaModulos", [] { Quadrel::TR_Relatorio("%1", "", 3, "%2", "", ""); },
     "P_ExecutaModulos\t{%1|8|%2}\tOFICINA\t\t\t"},
};

// For each case the log is cleared, the wrapper is called, and the log must hold exactly the
// routine's line, preceded by the folder line when the case makes one.
TEST_F(Relatorios, CadaWrapperChamaSuaRotinaComOsArgumentos) {
    for (const Caso& c : kCasos) {
        chamadas.Esquece();
        c.chama();
        QStringList esperado{c.recebido};
        if (c.pasta) esperado.prepend(Pasta());
        EXPECT_EQ(chamadas.Lidas(), esperado) << c.recebido.toStdString();
    }
    // No case may show a message box.
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join('\n').toStdString();
    // The library's answer comes back in the texts.
    EXPECT_EQ(claro, QString::fromUtf8("senha ção"));
    // Only encriptado receives the library's result; claro keeps the text it was given.
    EXPECT_EQ(encriptado, QString::fromUtf8("*oãç ahnes"));
}

// ZORV_QUADREL_FALHA names the routine that must fail. Each case must show exactly one box, naming
// the wrapper given in its Caso. The TR_Relatorio cases therefore expect TR_ExecutaModulos in the
// message.
TEST_F(Relatorios, RotinaQueFalhaMostraAMensagemComONomeDoWrapper) {
    for (const Caso& c : kCasos) {
        caixas.clear();
        qputenv("ZORV_QUADREL_FALHA", c.rotina);
        c.chama();
        EXPECT_EQ(caixas, QStringList{Erro(c.wrapper)}) << c.recebido.toStdString();
    }
    // A failed folder call stops every wrapper but the encryption, which makes none.
    qputenv("ZORV_QUADREL_FALHA", "P_SetaDiretorioCorrente");
    for (const Caso& c : kCasos) {
        caixas.clear();
        chamadas.Esquece();
        c.chama();
        EXPECT_EQ(caixas, c.pasta ? QStringList{Erro(c.wrapper)} : QStringList()) << c.recebido.toStdString();
        // When the folder call fails, the log holds only the folder line and the routine is never
        // reached. The encryption logs only its own line.
        EXPECT_EQ(chamadas.Lidas(), QStringList{c.pasta ? Pasta() : c.recebido}) << c.recebido.toStdString();
    }
}

// The kinds -1, 4 and 99 lie outside 0 to 3. Each is refused before the folder call, so the log
// stays empty, and the one message carries the kind in place of %1.
TEST_F(Relatorios, TipoDeRelatorioDesconhecidoERecusadoSemChamarABiblioteca) {
    for (int tipo : {-1, 4, 99}) {
        caixas.clear();
        chamadas.Esquece();
        Quadrel::TR_Relatorio("42", "", tipo, "", "", "");
        EXPECT_TRUE(chamadas.Lidas().isEmpty()) << tipo;
        EXPECT_EQ(caixas,
                  QStringList{QString::fromUtf8("16 ZORV Erro 5 (O tipo de relatório %1 não existe: use de 0 "
                                                "a 3.) na função TR_Relatorio de Módulo Quadrel")
                                  .arg(tipo)});
    }
}

// The generator's module window, shown behind the main window.
class JanelaModulo : public Relatorios {
protected:
    // The module window is shown first, and then the main window is activated and awaited for up
    // to 5000 ms. A later focus change can then come only from the wrapper.
    void SetUp() override {
        Relatorios::SetUp();
        // The title is in lower case while the searches below use mixed case, so a match proves
        // the comparison ignores case.
        modulo.setWindowTitle(QStringLiteral("quadrel - gerador de RELATORIOS - modulo"));
        modulo.resize(300, 200);
        modulo.show();
        janela->activateWindow();
        ASSERT_TRUE(Ate([this] { return QGuiApplication::focusWindow() == janela->windowHandle(); }, 5000));
    }
    QWidget modulo;
};

// The whole title must match. A title missing its last part finds no window.
TEST_F(JanelaModulo, ProcuraJanelaComparaEmMaiusculas) {
    EXPECT_EQ(Quadrel::ProcuraJanela(QStringLiteral("Quadrel - Gerador de Relatorios - MODULO")),
              modulo.windowHandle());
    EXPECT_EQ(Quadrel::ProcuraJanela(QStringLiteral("Quadrel - Gerador de Relatorios")), nullptr);
}

TEST_F(JanelaModulo, ExecutaModulosTrazAJanelaDoGeradorParaAFrente) {
    // The routine fails first: after a failure the main window must keep the focus.
    qputenv("ZORV_QUADREL_FALHA", "P_ExecutaModulos");
    Quadrel::TR_Relatorio("42", "", 0, "", "", "");
    // Pending events are processed so that a stray activation would already show in focusWindow.
    QApplication::processEvents();
    EXPECT_EQ(QGuiApplication::focusWindow(), janela->windowHandle()) << "not after a failure";

    qunsetenv("ZORV_QUADREL_FALHA");
    Quadrel::TR_Relatorio("42", "", 0, "", "", "");
    // Activation happens asynchronously, so the check polls for up to 5000 ms until the module
    // window holds the focus.
    EXPECT_TRUE(Ate([this] { return QGuiApplication::focusWindow() == modulo.windowHandle(); }, 5000));
}

} // namespace
