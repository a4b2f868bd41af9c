#pragma once
// The filter dialog opened from a record form by Ctrl+F and filled by clicks and keys.
#include "FiltroPelaMaoTeste.h"
#include "MaoNoBalcao.h"
#include "OrdemServicoTeste.h"
#include "RoteiroModal.h"
#include "frmClientes.h"

namespace zorv::teste {

class FiltroPelaMao : public MaoNoBalcao {};

// The filter dialog's LIKE takes "%" as it takes "*": customers whose name begins with P.
TEST_P(FiltroPelaMao, FiltroComPorcentoComoComAsterisco) {
    int codigo = 0;
    for (const char* nome : {"PAULO", "PEDRO", "ANA", "MARIA P"})
        InsereCliente(*banco, QStringLiteral("0000000%1").arg(++codigo), QString::fromUtf8(nome));
    for (const char* valor : {"P*", "P%"}) {
        SCOPED_TRACE(valor);
        auto* f = Abre<frmClientes>("Menu_309(4)");
        ASSERT_NE(f, nullptr);
        RoteiroModal roteiro;
        roteiro.Quando<frmFiltra>(QStringLiteral("condição"), [valor](frmFiltra* d) {
            PreencheFiltro(d, QStringLiteral("Nome"), QStringLiteral("L"), QString::fromUtf8(valor));
        });
        Tecla(Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(roteiro.Faltam().isEmpty()) << roteiro.Faltam().join(u',').toStdString();
        ASSERT_NE(f->vgTb(), nullptr);
        EXPECT_EQ(f->vgTb()->RecordCount(), 2) << f->vgUltimoFiltro().toStdString();
        EXPECT_TRUE(Linha(f->txtCampoTab(frmClientes::CpNome))->text().startsWith(u'P'));
        Fecha();
    }
}

} // namespace zorv::teste
