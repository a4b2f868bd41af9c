// The report generator's four menu entries over the stand-in library (its folder on
// LD_LIBRARY_PATH): each points the library at the program's folder and calls its routine with
// the menu's arguments; a routine that fails shows the one message with its number and
// description.
#include <QFile>

#include "GeradorTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class Quadrel : public GeradorTeste {
protected:
    QStringList Chamadas() const { return chamadas.Lidas(); }

    ChamadasBiblioteca chamadas;
    QString registro = chamadas.Arquivo();
};

TEST_F(Quadrel, CadaEntradaChamaSuaRotinaComOsArgumentos) {
    const QString pasta = "P_SetaDiretorioCorrente\t" + ctx().g_dir_app;
    const QString esperado[] = {
        "P_ConfiguraBaseDados\t \t1\tZORV\t",
        QString::fromUtf8(
            "P_CadastraModulos\t|Clientes|Fornecedores|Contas a receber|Contas a pagar|Produtos|"
            "Ordem de serviço|Compras|Orçamentos|Outros|\t1\t"),
        "P_AbreGerador\tOFICINA\t\t\t5439",
        "P_ConfiguraModulos\tOFICINA\t\t",
    };
    for (int i = 0; i < 4; ++i) {
        QFile::remove(registro);
        Entrada(i);
        EXPECT_EQ(Chamadas(), (QStringList{pasta, esperado[i]})) << kWrappers[i];
    }
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join('\n').toStdString();
}

TEST_F(Quadrel, RotinaQueFalhaMostraAMensagem) {
    const char* rotinas[] = {"P_ConfiguraBaseDados", "P_CadastraModulos", "P_AbreGerador",
                             "P_ConfiguraModulos"};
    for (int i = 0; i < 4; ++i) {
        caixas.clear();
        qputenv("ZORV_QUADREL_FALHA", rotinas[i]);
        Entrada(i);
        EXPECT_EQ(caixas, QStringList{QString::fromUtf8("16 ZORV Erro 1234 (falha de teste) na função ") +
                                      kWrappers[i] + QString::fromUtf8(" de Módulo Quadrel")});
    }
    // A failure to point the library at the folder stops before the routine.
    caixas.clear();
    QFile::remove(registro);
    qputenv("ZORV_QUADREL_FALHA", "P_SetaDiretorioCorrente");
    Entrada(2);
    EXPECT_EQ(Chamadas().size(), 1);
    EXPECT_EQ(caixas, QStringList{QString::fromUtf8(
                          "16 ZORV Erro 1234 (falha de teste) na função TR_AbreGerador de Módulo Quadrel")});
}

} // namespace
