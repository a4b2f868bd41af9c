// The keyboard half of the field controller: the watchers of its controls, the keys, mask
// typing and the change of the text.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QDynamicPropertyChangeEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSpinBox>

#include "Contexto.h"
#include "FormContract.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "GErro.h"
#include "Janelas.h"
#include "MovimentoDaPessoa.h"
#include "Numeros.h"
#include "Recursos.h"
#include "SelecaoAoClicar.h"
#include "ServicosShell.h"
#include "TeclasVK.h"
#include "Textos.h"
#include "Win1252.h"
#include "frmGMCale.h"

namespace zorv {

namespace {

constexpr int kTextoSemLinha = 26301;
constexpr int kTextoSemLinhaComMenu = 26302;

// Key codes are 16-bit: a character above 0x7FFF arrives as a negative short and wraps back
// to itself; the command codes (-1, -2, -7) never reach a use of the character.
QChar CaractereDoCodigo(int codigo) {
    return codigo >= 0 && codigo <= 255 ? CaractereWin1252(static_cast<unsigned char>(codigo))
                                        : QChar(char16_t(codigo));
}

// The person's own ways into a field: Tab, Shift+Tab, a click, a shortcut.
bool DaPessoa(const QEvent* e) {
    const Qt::FocusReason r = static_cast<const QFocusEvent*>(e)->reason();
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
           r == Qt::ShortcutFocusReason;
}

} // namespace

void FormataCampos::LigaControle(QWidget* w, bool liga) {
    if (!w) return;
    if (!liga) {
        w->removeEventFilter(this);
        SelecaoPropria(w, false);
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->viewport()->removeEventFilter(this);
        disconnect(w, nullptr, this, nullptr);
        return;
    }
    if (ctScr_ && w == ctScr_->Widget()) {
        if (auto* s = qobject_cast<QAbstractSlider*>(w))
            connect(s, &QAbstractSlider::valueChanged, this, [this] { ScrChange(); });
        if (auto* s = qobject_cast<QSpinBox*>(w))
            connect(s, &QSpinBox::valueChanged, this, [this] { ScrChange(); });
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (!ctBot_[size_t(i)] || w != ctBot_[size_t(i)]->Widget()) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            connect(b, &QAbstractButton::clicked, this, [this, i] { BotClick(i); });
        if (auto* g = qobject_cast<GBotao*>(w)) connect(g, &GBotao::Click, this, [this, i] { BotClick(i); });
        return;
    }
    // What a click into the box selects is this controller's to say.
    SelecaoPropria(w, true);
    w->installEventFilter(this);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        connect(e, &QLineEdit::textChanged, this, [this] { ControleMudou(); });
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        m->viewport()->installEventFilter(this);
        connect(m, &QPlainTextEdit::textChanged, this, [this] { ControleMudou(); });
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        connect(c, &QComboBox::currentTextChanged, this, [this] { ControleMudou(); });
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        connect(c, &QCheckBox::stateChanged, this, [this] { ControleMudou(); });
    } else if (auto* o = qobject_cast<QRadioButton*>(w)) {
        connect(o, &QRadioButton::toggled, this, [this] { ControleMudou(); });
    }
}

bool FormataCampos::eventFilter(QObject* objeto, QEvent* evento) {
    QWidget* pri = CtPriWidget();
    if (evento->type() == QEvent::DynamicPropertyChange && objeto == pri) {
        campoDados_.reset();
        if (static_cast<QDynamicPropertyChangeEvent*>(evento)->propertyName() == "WhatsThisHelpID") {
            marcadoNaoEditavel_ = ctPri_->WhatsThisHelpID().value_or(0) == -1;
            AcertaTravamento();
        }
    }
    const auto* memo = qobject_cast<QPlainTextEdit*>(pri);
    if (pri && (objeto == pri || (memo && objeto == memo->viewport()))) {
        if (auto* edit = qobject_cast<QLineEdit*>(pri); edit && objeto == edit && EdicaoPropriaDoControle(edit, evento))
            return true;
        switch (evento->type()) {
        case QEvent::KeyPress:
            if (objeto == pri && TeclaDoControle(static_cast<QKeyEvent*>(evento))) return true;
            break;
        case QEvent::FocusIn: {
            // Coming back from another window is no new visit of the field; one that had been
            // left is shown entered again, but the form hears of no entering.
            const bool moveu = MovimentoDaPessoa::Moveu();
            // SetFocus asks for the field as after an entry, its text selected; otherwise a field
            // coming back gets its caret and selection back, as they stand before its entering.
            const bool volta = !moveu && !devolvido_;
            if (volta) VoltaComoDeixado(static_cast<QFocusEvent*>(evento)->reason());
            if (moveu || !hasFocus_) {
                const bool devolvido = (devolvido_ && !DaPessoa(evento)) || !moveu;
                devolvido_ = false;
                entradaPeloMouse_ = static_cast<QFocusEvent*>(evento)->reason() == Qt::MouseFocusReason;
                if (!entradaPeloMouse_) preencheuNaEntrada_ = false;
                // Before GotFocus: a value the form fills in on entry is selected with the rest.
                if (!devolvido) emit Entrou();
                const QScopedValueRollback<bool> semSelecao(voltando_, volta);
                GotFocus();
            }
            break;
        }
        case QEvent::FocusOut:
            GuardaComoDeixado();
            // Another window taking the keyboard leaves no field.
            if (MovimentoDaPessoa::Moveu()) {
                devolvido_ = false;
                LostFocus();
            }
            entradaPeloMouse_ = preencheuNaEntrada_ = false;
            break;
        case QEvent::MouseButtonRelease:
            // A field entered by a click has its whole text selected, as Tab leaves it, so what
            // the user types replaces it instead of landing where the click fell; a drag keeps
            // what it selected, and the next click places the caret.
            if (entradaPeloMouse_ && (preencheuNaEntrada_ || SelecionaAoEntrar()))
                if (auto* edit = qobject_cast<QLineEdit*>(pri); edit && !edit->hasSelectedText())
                    edit->selectAll();
            entradaPeloMouse_ = preencheuNaEntrada_ = false;
            break;
        case QEvent::MouseButtonPress:
            MouseDown();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(objeto, evento);
}

bool FormataCampos::TeclaDoControle(QKeyEvent* k) {
    // Ctrl+A reaches a field only where no command claims it (the record forms' cancel does):
    // it selects the whole text, which the mask would otherwise swallow as a control character.
    if (k->matches(QKeySequence::SelectAll)) {
        if (auto* edit = qobject_cast<QLineEdit*>(CtPriWidget()))
            edit->selectAll();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(CtPriWidget()))
            memo->selectAll();
        return true;
    }
    const short shift = short(ShiftVK(k->modifiers()));
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
        // Tab belongs to the form's navigation; only Ctrl+Tab reaches the field.
        if (!(k->modifiers() & Qt::ControlModifier)) return false;
        short codigo = 9;
        KeyDown(codigo, shift);
        return codigo == 0;
    }
    short codigo = short(CodigoVK(k));
    bool tomada = false;
    if (codigo != 0) {
        KeyDown(codigo, shift);
        tomada = codigo == 0;
    }
    // A key taken in KeyDown still gives its character to KeyPress, as the old runtime did;
    // only KeyPress decides whether the character reaches the control.
    short caractere = CaractereDaTecla(k);
    if (caractere == 0) return tomada;
    KeyPress(caractere);
    return tomada || caractere == 0;
}

bool FormataCampos::EdicaoPropriaDoControle(QLineEdit* edit, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::KeyPress:
        // Ctrl+V goes the usual way; Shift+Insert (and any other paste key) the same.
        if (!static_cast<QKeyEvent*>(evento)->matches(QKeySequence::Paste)) return false;
        Cola();
        return true;
    case QEvent::ContextMenu: {
        if (edit->contextMenuPolicy() != Qt::DefaultContextMenu) return false;
        QMenu* menu = edit->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        struct Propria {
            QString texto;
            short codigo, shift, caractere;
        };
        const Propria proprias[] = {{QLineEdit::tr("Cu&t"), 88, 2, 24},
                                    {QLineEdit::tr("&Paste"), 86, 2, 22},
                                    {QLineEdit::tr("Delete"), 46, 0, 0}};
        for (QAction* acao : menu->actions()) {
            const QString texto = acao->text().section(QLatin1Char('\t'), 0, 0);
            for (const Propria& p : proprias) {
                if (texto != p.texto) continue;
                disconnect(acao, &QAction::triggered, edit, nullptr);
                connect(acao, &QAction::triggered, this, [this, p] { ComoTecla(p.codigo, p.shift, p.caractere); });
            }
        }
        menu->popup(static_cast<QContextMenuEvent*>(evento)->globalPos());
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(evento);
        if (!e->mimeData() || !e->mimeData()->hasText()) return false;
        edit->setCursorPosition(edit->cursorPositionAt(e->position().toPoint()));
        Cola(e->mimeData()->text());
        // A copy: a text dragged out of this field is not taken away from where it was.
        e->setDropAction(Qt::CopyAction);
        e->accept();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(evento);
        if (e->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) return false;
        edit->setCursorPosition(edit->cursorPositionAt(e->position().toPoint()));
        Cola(QGuiApplication::clipboard()->text(QClipboard::Selection));
        return true;
    }
    default:
        return false;
    }
}

void FormataCampos::ComoTecla(short codigo, short shift, short caractere) {
    KeyDown(codigo, shift);
    if (caractere != 0) KeyPress(caractere);
}

void FormataCampos::Cola(const std::optional<QString>& texto) {
    colagem_ = texto;
    try {
        ComoTecla(86, 2, 22);
    } catch (...) {
        colagem_.reset();
        throw;
    }
    colagem_.reset();
}

void FormataCampos::ControleMudou() {
    // Text written while the focus arrives, before this controller heard of it: the form
    // filling the field on entry.
    if (QWidget* w = CtPriWidget(); w && !hasFocus_ && w->hasFocus()) preencheuNaEntrada_ = true;
    FormContract* form = FormDoWidget(CtPriWidget());
    if (priVez_ || (form && form->vgPriVez() != 0)) return;
    if (form && !DataField().isEmpty()) form->IniciaAlteracao();
    Change();
    emit Alterado();
}

void FormataCampos::KeyPress(short& KeyAscii) {
    if (KeyAscii == 0) return;
    try {
        if (SomenteLeitura()) {
            KeyAscii = 0;
            return;
        }
        if (!DigitaNaLista()) {
            KeyAscii = ProcessMaskKey(KeyAscii);
            return;
        }
        if (KeyAscii != 8 && KeyAscii != 13 && KeyAscii != 9) {
            PreparaDropDown();
            if (AllowAnyText) {
                const bool buscando = SelStart() == 0 && SelLength() == searchBuffer_.size() &&
                                      Text().startsWith(searchBuffer_, Qt::CaseInsensitive);
                if (!buscando) return; // free typing: the control takes the character
            }
            const QString candidato = searchBuffer_ + CaractereDoCodigo(KeyAscii);
            // A new search starts on the table as it is now.
            if (ComLstExt() && dropDown_->AutoRebind && candidato.size() == 1) dropDown_->ReBind();
            // A list that admits free text keeps what was typed when no row starts with it.
            if (AllowAnyText && !LinhaComecaCom(candidato)) {
                searchBuffer_ = QString();
            } else {
                searchBuffer_ = dropDown_->SearchListBox(candidato, false);
                if (searchBuffer_ != candidato && ComLstExt() && ProcuraCodigo(candidato)) {
                    searchBuffer_ = candidato;
                } else if (searchBuffer_ != candidato && ComLstExt() && dropDown_->ListCount() == 0) {
                    // Nothing to search in: the text is kept, and checked once the field is left.
                    GuardaDigitado(candidato);
                    searchBuffer_ = candidato;
                }
            }
            if (AllowAnyText && searchBuffer_ != candidato) {
                const int pos = SelStart() + SelLength() + 1;
                SetValue(QVariant());
                SetText(candidato);
                searchBuffer_.clear();
                SetSelStart(pos);
            }
        }
        if (KeyAscii == 13) PressionaTecla(9);
        if (!(KeyAscii == 8 && AllowAnyText)) KeyAscii = 0;
    } catch (const GErro&) {
        KeyAscii = 0;
    }
}

void FormataCampos::AbreListaPeloTeclado() {
    // F4 is the value-list button's key: a field laid out without the button opens its list all
    // the same.
    if (ctBot_[2])
        ctBot_[2]->SetValue(true);
    else
        BotClick(2);
}

QString FormataCampos::TextoSemLinha(const QString& tabela, const QString& digitado) {
    const QString menu = ctx().shell ? ctx().shell->MenuDoCadastro(tabela) : QString();
    if (menu.isEmpty()) return CarregaResStringParam(kTextoSemLinha, QStringList{tabela, digitado});
    return CarregaResStringParam(kTextoSemLinhaComMenu, QStringList{tabela, digitado, menu});
}

bool FormataCampos::ProcuraCodigo(const QString& candidato) {
    // The code typed whole, typed short or added since the list was read.
    const int linha = dropDown_->LinhaDoCodigo(candidato);
    if (linha >= 0) {
        dropDown_->SelecionaLinha(linha);
        dropDown_->PegaSelecao(false);
        SetSel(0, int(Text().size()));
        return true;
    }
    bool comeca = std::all_of(candidato.begin(), candidato.end(), [](QChar c) { return c.isDigit(); });
    for (int l = 0; l < dropDown_->ListCount() && !comeca; ++l)
        comeca = TextoDe(dropDown_->ValorLinha(l, boundColumn_)).startsWith(candidato, Qt::CaseInsensitive);
    if (!comeca) return false;
    // A code not yet whole, or digits that name none: the field shows what was typed and holds
    // no row, for whoever settles the field (a grid refuses it when its cell is left).
    GuardaDigitado(candidato);
    return true;
}

void FormataCampos::GuardaDigitado(const QString& digitado) {
    dropDown_->SelecionaLinha(-1);
    vgValueAtual = QVariant();
    SetText(digitado);
    SetSelStart(int(digitado.size()));
}

void FormataCampos::KeyDown(short& KeyCode, short Shift) {
    if (KeyCode == 0 || !ctPri_) return;
    if (SomenteLeitura()) {
        if (!EhTeclaDeNavegacao(KeyCode)) KeyCode = 0;
        return;
    }
    const bool lista = dataType_ != Check && dataType_ != Opcao && ctPri_->Enabled().value_or(false) &&
                       DigitaNaLista();
    if (lista) {
        if (KeyCode != 27 && KeyCode != 13 && KeyCode != 115) {
            PreparaDropDown();
            if (!ComLstExt())
                dropDown_->SelecionaItem(Text(), false);
            else
                dropDown_->SelecionaItem(SemValorAtual() ? QVariant(QString()) : vgValueAtual, false);
        }
        if (KeyCode == 40 || KeyCode == 38) {
            searchBuffer_.clear();
            dropDown_->MostraSelecao(true);
            const int linha = dropDown_->LinhaSelecionada();
            const int nova = KeyCode == 40 ? linha + 1 : linha - 1;
            if ((KeyCode == 40 && linha < dropDown_->ListCount() - 1) || (KeyCode == 38 && linha > 0)) {
                dropDown_->SelecionaLinha(nova);
                dropDown_->PegaSelecao(true);
                Change();
            }
        } else if (KeyCode <= 47 && KeyCode != 32 && KeyCode != 16 && KeyCode != 27) {
            searchBuffer_.clear();
            dropDown_->MostraSelecao(true);
            if ((KeyCode == 46 || KeyCode == 8) && !AllowAnyText) {
                dropDown_->SelecionaLinha(-1);
                SetText(QString());
            }
        } else if (KeyCode == 115) {
            AbreListaPeloTeclado();
        } else if (KeyCode == 116) {
            dropDown_->ReBind();
        } else if (KeyCode == 67 && Shift == 2) {
            ProcessMaskKey(3);
        } else if (KeyCode == 86 && Shift == 2) {
            ProcessMaskKey(22);
        }
        const bool passa =
            KeyCode == 13 || KeyCode == 37 || KeyCode == 39 || KeyCode == 35 || KeyCode == 36 || (Shift & 4);
        if (!passa && !AllowAnyText) KeyCode = 0;
        return;
    }
    switch (KeyCode) {
    case 115:
        AbreListaPeloTeclado();
        break;
    case 46:
        KeyCode = ProcessMaskKey(-7);
        break;
    case 38:
        KeyCode = ProcessMaskKey(-2);
        break;
    case 40:
        KeyCode = ProcessMaskKey(-1);
        break;
    case 9:
        if (Shift & 2) KeyCode = 0;
        break;
    default:
        break;
    }
}

short FormataCampos::ProcessMaskKey(int codigo) {
    const bool marca = dataType_ == Check || dataType_ == Opcao;
    int limite = MaxLength();
    if (limite == 0) limite = marca ? 0 : 32000;
    if (mask_.LettersOnly) mask_.EffectiveMask = QString(limite, QLatin1Char('A'));

    if (codigo == 13 || codigo == -1) {
        if (EhMemo()) return short(codigo);
        PressionaTecla(9);
        return 0;
    }
    if (codigo == -2) {
        if (EhMemo()) return short(codigo);
        PressionaTecla(9, true);
        return 0;
    }
    if (SomenteLeitura()) return 0;
    if (codigo == 3 || codigo == 24) {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(SelText());
        if (codigo == 3) return 0;
        codigo = -7;
    }
    if (EhMemo() || marca) return short(codigo);

    const bool numerico = mask_.Numerico();
    QString colados;
    if (codigo == 22) {
        QString clip = colagem_ ? *colagem_ : QApplication::clipboard()->text();
        if (ComLstExt() && !clip.isEmpty()) {
            PreparaDropDown();
            dropDown_->SearchListBox(clip.section(ctx().g_sep_campos, 0, 0), false);
        }
        if (mask_.EffectiveMask.isEmpty()) {
            if (mask_.ForceUpper)
                clip = Maiusculas(clip);
            else if (mask_.ForceLower)
                clip = clip.toLower();
            // A paste is typing: what would pass the typing limit is left out.
            SetSelText(clip.left(std::max(0, limite - int(TextoControle().size()) + SelLength())));
            return 0;
        }
        if (numerico) clip.remove(ctx().g_sep_list);
        if (clip.isEmpty()) return 0;
        colados = clip;
    }

    const int teclas = colados.isEmpty() ? 1 : int(colados.size());
    for (int k = 0; k < teclas; ++k) {
        const int tecla = colados.isEmpty() ? codigo : colados.at(k).unicode();
        const QChar ch = colados.isEmpty() ? CaractereDoCodigo(tecla) : colados.at(k);
        if (ctPri_->Locked().value_or(false) || ctPri_->WhatsThisHelpID().value_or(0) == -1) return 0;

        int p = SelStart() + 1;
        QString t = TextoControle();
        const int selecionados = SelLength();
        if (selecionados > 0) t.replace(p - 1, selecionados, QString(selecionados, MascaraCampo::kMarcador));
        QChar m = mask_.Posicao(p);
        if (mask_.TemLiteral() || t.contains(MascaraCampo::kMarcador)) t = mask_.StripLiterals(t, p);
        const QString antes = t;

        bool recusado = false;
        if (tecla == 8) {
            if (selecionados == 0 && p > 1) {
                t.remove(p - 2, 1);
                --p;
            }
        } else if (tecla == -7) {
            if (selecionados == 0) t.remove(p - 1, 1);
        } else {
            if (numerico && (ch == QLatin1Char(',') || ch == QLatin1Char('.')) &&
                (t.contains(ctx().g_sep_decimal) || mask_.DecDigits <= 0)) {
                QApplication::beep();
                recusado = true;
            } else if (numerico && ch == QLatin1Char('-') && (t.contains(QLatin1Char('-')) || p != 1)) {
                QApplication::beep();
                recusado = true;
            } else if (tecla < 32 || tecla == 127) {
                return 0;
            } else if (p <= limite) {
                if (!numerico && mask_.EhLiteral(m)) {
                    t.insert(p - 1, m);
                    ++p;
                    m = mask_.Posicao(p);
                }
                if (const auto aceito = mask_.Aceita(m, ch, InFilter)) {
                    t.insert(p - 1, *aceito);
                    ++p;
                } else {
                    recusado = true;
                }
            } else {
                recusado = true;
            }
        }
        // A refused character changes nothing, not even the selection it would replace.
        if (recusado) continue;
        if (mask_.TemLiteral() && mask_.EffectiveMask.contains(QLatin1Char('#'))) {
            // The number of characters chooses the layout (MascaraPara), so the text is laid out
            // whole and the caret stays after the same character.
            const qsizetype antes = mask_.StripLiterals(t.left(p - 1), 1).size();
            t = mask_.InsertLiterals(mask_.StripLiterals(t, 1), 0).left(limite);
            p = 1;
            while (p <= t.size() && mask_.StripLiterals(t.left(p - 1), 1).size() < antes)
                ++p;
        } else if (mask_.TemLiteral()) {
            t = mask_.InsertLiterals(t, p - 1).left(limite);
        }
        if (numerico)
            t = mask_.AjustaDigitacao(t, antes, p, ch == QLatin1Char('-') && tecla != 8 && tecla != -7);
        EscreveControle(t);
        SetSelStart(std::max(0, p - 1));
    }
    return 0;
}

bool FormataCampos::Change() {
    if (priVez_ || dataType_ == Check || dataType_ == Opcao) return true;
    if (dataType_ == NumeroRolagem) {
        if (!ctScr_ || emRolagem_) return true;
        emRolagem_ = true;
        try {
            const QString t = Text();
            const double v = ValorNumerico(t);
            ctScr_->SetValue(int(std::lround(v)));
            if (Val(t) > ctScr_->Max().value_or(32767))
                SetText(QString::number(ctScr_->Value().value_or(0).toInt()));
        } catch (const GErro&) {
        }
        emRolagem_ = false;
    } else if (!listFields_.isEmpty() && AllowAnyText && !ComLstExt()) {
        const QString valor = TextoDe(Value());
        if (!valor.isEmpty() && LinhaComecaCom(valor)) {
            const bool antes = priVez_;
            priVez_ = true;
            PreparaDropDown();
            searchBuffer_ = dropDown_->SearchListBox(valor, false);
            priVez_ = antes;
        }
    }
    try {
        (void)Value();
    } catch (const GErro&) {
    }
    return true;
}

void FormataCampos::ValorMudouSemTexto() {
    ControleMudou();
}

void FormataCampos::ScrChange() {
    if (SomenteLeitura() || !ctScr_) return;
    SetText(QString::number(ctScr_->Value().value_or(0).toInt()).trimmed());
    // The person's turn of the scroll control enters the field.
    if (!priVez_ && ctPri_) ctPri_->SetFocus();
}

} // namespace zorv
