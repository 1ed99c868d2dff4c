#!/usr/bin/env bash
# Makes the records of the text tests from the UTF-8 texts below: each is written in
# UTF-8 and converted with iconv into the charset that its CA names. A "]" or "\" that
# a charset's second byte holds is escaped afterwards, as every record writer does, so
# that the value reads back as the bytes of its text. Run it from this folder; the
# records it makes are kept in the repository, so the tests need no iconv.
set -euo pipefail
cd "$(dirname "$0")"

# make NAME CHARSET TEXT: TEXT in UTF-8, written as NAME.sgf in CHARSET.
make() {
    local name=$1 charset=$2 text=$3
    if [ "$charset" = UTF-8 ]; then
        printf '%s' "$text" > "$name.sgf"
    else
        printf '%s' "$text" | iconv -f UTF-8 -t "$charset" | python3 -c '
import sys
data = sys.stdin.buffer.read()
out = bytearray()
i = 0
inside = False
while i < len(data):
    b = data[i]
    # A lead byte of a double-byte charset takes its second byte along, escaped
    # when it is one of the two bytes a value escapes.
    if inside and b >= 0x81 and i + 1 < len(data) and sys.argv[1] != "WINDOWS-1251":
        out.append(b)
        t = data[i + 1]
        if t in (0x5C, 0x5D):
            out.append(0x5C)
        out.append(t)
        i += 2
        continue
    # An escape of the record itself takes the next byte along.
    if inside and b == 0x5C and i + 1 < len(data):
        out += data[i:i + 2]
        i += 2
        continue
    if b == 0x5B: inside = True
    if b == 0x5D: inside = False
    out.append(b)
    i += 1
sys.stdout.buffer.write(bytes(out))
' "$charset" > "$name.sgf"
    fi
}

make utf8 UTF-8 '(;GM[1]FF[4]CA[UTF-8]SZ[19]GN[名人戦 第1局]PB[井山裕太]PW[張栩]
;B[pd]N[右上の小目]C[黒の一手目は右上の小目。白は左下の星に打ちました。表のソは二字目が\\です。]
(;W[dp]N[星]C[Zürich, спасибо, 围棋, 바둑: all in one.])
(;W[dd]N[三々]))
'
make gbk GBK '(;GM[1]FF[4]CA[GBK]SZ[19]GN[第一届应氏杯决赛]PB[曹薰铉]PW[聂卫平]
;B[pd]N[星位]C[黑棋第一手下在右上角的星位，白棋应对。]
;W[dp]C[白棋占据左下角。])
'
make shift_jis SHIFT_JIS '(;GM[1]FF[4]CA[Shift_JIS]SZ[19]GN[本因坊戦]PB[秀策]PW[因碩]
;B[qd]N[小目]C[表のソとポは二字目が\\と\]です。黒は右上の小目に打ちました。]
;W[dc]C[白は上辺に構えました。])
'
make euc_kr EUC-KR '(;GM[1]FF[4]CA[EUC-KR]SZ[19]GN[삼성화재배 결승]PB[이세돌]PW[구리]
;B[pd]N[화점]C[흑이 우상귀 화점에 두었습니다.]
;W[dp]C[백은 좌하귀를 차지했습니다.])
'
make windows_1251 WINDOWS-1251 '(;GM[1]FF[4]CA[windows-1251]SZ[19]GN[Кубок Европы]PB[Сурин]PW[Шиков]
;B[pd]N[Хоси]C[Чёрные сыграли в правый верхний угол.]
;W[dp]C[Белые ответили в левом нижнем.])
'
# Without CA: texts that are all UTF-8 say so themselves.
make no_ca_utf8 UTF-8 '(;GM[1]FF[4]SZ[19]GN[2020年 本因坊戦]
;B[pd]C[Größe spät: ça va.])
'
