/*
 * Holds the whole --help text as one literal, which RunCommand prints with a single out.Line call
 * before returning Done (0) without touching any window.
 */
#include "commandline/command_help.h"

namespace pemka {

// The text restates the option table and the exit codes by hand, so each new option or CommandExit
// value needs its lines in both the Japanese and the English half. The codes listed, 0 and 2 to 9,
// match CommandExit one for one. The alpha range 10 to 255, the resolution names VGA to UXGA (rows
// 0 to 4) and the desktop kinds half-width, half-height, quarter and whole (pattern rows 0 to 3)
// follow the comments of CommandRequest.
std::string CommandHelpText() {
  // A raw literal with an empty delimiter ends at the first close parenthesis directly followed by
  // a double quote. The text may hold quotes and parentheses apart, but never that pair. It starts
  // with no newline after the opening parenthesis and ends with the newline before the closing
  // one. The Japanese and × characters sit in a narrow literal, so the bytes reach Line as UTF-8
  // only while the compiler's narrow execution character set is UTF-8.
  return R"(使い方: Pemka.exe 対象 操作... [--basis 基準] [--all] [--dry-run]
引数を付けて起動すると、画面を出さずに対象のウィンドウを変えて終了します。
値は「--size 800x600」のほか「--size=800x600」とも書けます。

対象 (どれか 1 つ。--title, --title-like, --process はウィンドウ一覧に出る
ウィンドウから探します):
  --title 文字列         タイトルが一致するウィンドウ
  --title-like パターン  タイトルがパターンに合うウィンドウ
                         (* は任意の文字列、? は任意の 1 文字)
  --process 名前         プロセスのイメージ名 (notepad.exe など。大文字小文字は
                         区別しない)
  --handle 番号          ウィンドウハンドル (10 進数、または 0x と 16 進数)
  --foreground           前面のウィンドウ
  --all                  いちばん手前の 1 つでなく、合うものすべて
                         (--handle, --foreground とは使えません)
操作 (1 つ以上。実行ボタンと同じ順に行います):
  --size 幅x高さ         サイズ (1 から 32767。x の代わりに * や × も可)
  --resolution 名前      解像度: VGA, SVGA, XGA, SXGA, UXGA
                         (1024x768 のように大きさでも可)
  --desktop 種類         作業領域から: half-width (幅の半分),
                         half-height (高さの半分), quarter (4 分の 1),
                         whole (全体)
  --basis 基準           サイズと移動の基準: window (ウィンドウ全体、既定),
                         frame (見える枠), client (クライアント領域)
  --maximize             最大化する
  --minimize             最小化する
  --corner               作業領域の左上へ移動する
  --center, --centre     作業領域の中央へ移動する
  --next-monitor         次のモニターへ移動する (作業領域に対する位置と
                         大きさの割合はそのまま)
  --monitor 種類         --desktop, --corner, --center, --preset の作業領域:
                         primary (プライマリモニター、既定),
                         own (ウィンドウのあるモニター)
  --topmost on|off       常に手前に表示する / やめる
  --alpha 数値|off       半透明にする (10 から 255)。off で不透明に戻す
  --preset 名前          presets.txt のその名前のプリセットを適用する
                         (ほかの操作とは使えません。ない名前は終了コード 2)
レイアウト (対象や操作なしで、単独で使います):
  --layout 名前          presets.txt のその名前のレイアウトを、いま開いている
                         ウィンドウに戻す (プログラムは起動しません。
                         --dry-run と一緒なら、どのウィンドウに合うかだけ表示)
  --save-layout 名前     ウィンドウ一覧に出るウィンドウを、その名前の
                         レイアウトとして presets.txt に保存する
  --maximize と --minimize は、サイズ、移動、--topmost と一緒に使えません。
  --next-monitor は、サイズや他の移動と一緒に使えません。
その他:
  --dry-run              対象を探すだけで、変えない
  --help, -h, /?         この説明を表示する

終了コード:
  0  成功
  2  引数が正しくない (何もしません)
  3  対象のウィンドウが見つからない
  4  対象のウィンドウが応答しない
  5  対象のプロセスが Pemka より高い権限で動いている
  6  指定したサイズにならなかった
  7  最大化、最小化、常に手前、半透明、移動のどれかが反映されなかった
  8  レイアウトのウィンドウの一部が見つからなかった (見つからないものを表示)
  9  presets.txt に書き込めなかった
  --all のときは、各ウィンドウの終了コードのうち最も大きいもの。

例:
  Pemka.exe --title-like "* - メモ帳" --size 800x600 --center
  Pemka.exe --process notepad.exe --all --topmost on --alpha 200
  Pemka.exe --foreground --resolution XGA --basis client --corner
  Pemka.exe --save-layout 仕事
  Pemka.exe --layout 仕事

Usage: Pemka.exe TARGET OPERATION... [--basis BASIS] [--all] [--dry-run]
Started with arguments, Pemka changes the target window without showing its
own and exits. A value follows its option ("--size 800x600") or is joined to
it with "=" ("--size=800x600").

Target (exactly one; --title, --title-like and --process look among the
windows the window list offers):
  --title TEXT           the window with exactly this title
  --title-like PATTERN   a window whose title matches the pattern
                         (* any run of characters, ? one character)
  --process NAME         the image name of its process (notepad.exe; any case)
  --handle NUMBER        the window handle (decimal, or hexadecimal after 0x)
  --foreground           the foreground window
  --all                  every match instead of the topmost one
                         (not with --handle or --foreground)
Operations (at least one, done in the execute button's order):
  --size WxH             the size (1 to 32767 each; * or × may stand for x)
  --resolution NAME      a resolution: VGA, SVGA, XGA, SXGA, UXGA
                         (or its size, such as 1024x768)
  --desktop KIND         from the work area: half-width, half-height,
                         quarter, whole
  --basis BASIS          what a size and a move measure: window (the whole
                         window, the default), frame (the visible frame),
                         client (the client area)
  --maximize             maximise
  --minimize             minimise
  --corner               move to the work area's top-left corner
  --center, --centre     move to the work area's centre
  --next-monitor         move to the next monitor, keeping the place and size
                         in proportion to the work area
  --monitor WHICH        work area of --desktop, --corner, --center, --preset:
                         primary (the primary monitor's, the default),
                         own (that of the monitor the window is on)
  --topmost on|off       keep always on top, or stop
  --alpha NUMBER|off     translucency from 10 to 255; off: opaque again
  --preset NAME          what the preset of that name in presets.txt does
                         (with no other operation; no such name: exit code 2)
Layouts (alone, with no target and no operation):
  --layout NAME          put the layout of that name in presets.txt back on
                         the windows open now (no program is started; with
                         --dry-run only say which window each entry takes)
  --save-layout NAME     save the windows the window list offers as the
                         layout of that name in presets.txt
  --maximize and --minimize go with no size, move or --topmost.
  --next-monitor goes with no size and no other move.
Other:
  --dry-run              find the target windows but change nothing
  --help, -h, /?         show this text

Exit codes:
  0  done
  2  bad arguments (nothing was done)
  3  no window matched
  4  the window did not answer
  5  the window's process runs with higher rights than Pemka
  6  the window did not take the size
  7  the window did not take another part: maximise, minimise, always on top,
     translucency or the move
  8  some windows of the layout were not found (each is named)
  9  presets.txt could not be written
  With --all the code is the highest of the windows'.

Examples:
  Pemka.exe --title-like "* - メモ帳" --size 800x600 --center
  Pemka.exe --process notepad.exe --all --topmost on --alpha 200
  Pemka.exe --foreground --resolution XGA --basis client --corner
  Pemka.exe --save-layout 仕事
  Pemka.exe --layout 仕事
)";
}

}  // namespace pemka
