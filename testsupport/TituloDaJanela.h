#pragma once
// A document window's title bar as a hand meets it: where its close button is drawn.
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

namespace zorv::teste {

// The centre of a document window's title-bar close button, in the window's coordinates.
inline QPoint BotaoFecharDaJanela(QMdiSubWindow* janela) {
    QStyleOptionTitleBar opcao;
    opcao.initFrom(janela);
    opcao.subControls = QStyle::SC_All;
    opcao.titleBarFlags = janela->windowFlags();
    opcao.titleBarState = int(janela->windowState());
    opcao.text = janela->windowTitle();
    const int borda = janela->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, janela);
    const int altura = janela->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opcao, janela);
    opcao.rect = QRect(borda, borda, janela->width() - 2 * borda, altura);
    return janela->style()
        ->subControlRect(QStyle::CC_TitleBar, &opcao, QStyle::SC_TitleBarCloseButton, janela)
        .center();
}

} // namespace zorv::teste
