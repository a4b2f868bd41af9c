// The debt a new receivable is saved with: its value when it is saved open owing nothing.
#include <gtest/gtest.h>

#include "DividaContaNova.h"

using namespace zorv;

namespace {

Dinheiro R(double v) {
    return Dinheiro::DeDouble(v);
}

TEST(DividaContaNova, AbertaSemDividaDeveOValor) {
    const struct {
        const char* situacao;
        double valor, divida, devida;
    } casos[] = {
        {"ABERTO", 110, 0, 110}, {"aberto ", 110, 0, 110}, {"ABERTO", 110, 50, 50}, {"ABERTO", 110, 200, 200},
        {"RECEBIDO", 110, 0, 0}, {"PREJUIZO", 110, 0, 0},  {"", 110, 0, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DividaDaContaNova(QString::fromUtf8(c.situacao), R(c.valor), R(c.divida)), R(c.devida))
            << c.situacao << " " << c.valor << " " << c.divida;
}

} // namespace
