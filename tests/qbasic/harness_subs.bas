SUB QbInit
    DIM k AS INTEGER, b AS LONG, n AS LONG
    QbX1 = 640: QbY1 = 480: QbX2 = -1: QbY2 = -1
    RESTORE QbFileData
    READ QbFiles
    n = 0
    FOR k = 1 TO QbFiles
        READ QbName$(k), QbLen(k)
        QbStart(k) = n
        FOR b = 1 TO QbLen(k)
            READ QbByte(n)
            n = n + 1
        NEXT b
    NEXT k
END SUB

SUB QbScreen (mode AS INTEGER)
    DIM x AS INTEGER, y AS INTEGER
    IF mode <> 12 AND mode <> 0 THEN QbFail 5
    FOR y = QbY1 TO QbY2
        FOR x = QbX1 TO QbX2
            QbScr(x, y) = 0
        NEXT x
    NEXT y
    QbX1 = 640: QbY1 = 480: QbX2 = -1: QbY2 = -1
    PRINT "SCREEN"; mode
END SUB

SUB QbPalette (register AS LONG, value AS LONG)
    IF register < 0 OR register > 15 OR value < 0 OR value > 4144959 THEN QbFail 5
    QbPal(register) = value
    QbPalSet(register) = 1
END SUB

SUB QbFail (code AS INTEGER)
    IF code = 5 THEN PRINT "Illegal function call"
    IF code = 53 THEN PRINT "File not found"
    PRINT "QBERROR"; code
    QbDump
    END
END SUB

' Byte k of the array from element i, low byte of each word first; words past
' the end count as 0.
FUNCTION QbByteOf% (a() AS INTEGER, i AS INTEGER, k AS LONG)
    DIM e AS LONG, v AS LONG
    e = i + k \ 2
    IF e > UBOUND(a) THEN
        QbByteOf% = 0
    ELSE
        v = a(e)
        IF v < 0 THEN v = v + 65536
        IF k MOD 2 = 0 THEN QbByteOf% = v MOD 256 ELSE QbByteOf% = v \ 256
    END IF
END FUNCTION

FUNCTION QbMix% (old AS INTEGER, new AS INTEGER, mode$)
    DIM p AS INTEGER, r AS INTEGER, a AS INTEGER, b AS INTEGER, c AS INTEGER, bit AS INTEGER
    IF mode$ = "PSET" THEN
        QbMix% = new
    ELSEIF mode$ = "PRESET" THEN
        QbMix% = 15 - new
    ELSE
        r = 0
        bit = 1
        FOR p = 0 TO 3
            a = (old \ bit) MOD 2
            b = (new \ bit) MOD 2
            IF mode$ = "AND" THEN c = a * b
            IF mode$ = "OR" THEN c = a + b - a * b
            IF mode$ = "XOR" THEN c = (a + b) MOD 2
            r = r + c * bit
            bit = bit * 2
        NEXT p
        QbMix% = r
    END IF
END FUNCTION

' PUT (x, y), a(i), mode in SCREEN 12: word 0 the width, word 1 the height,
' then per row planes 0 to 3 of INT((W+7)/8) bytes, leftmost pixel in bit 7.
SUB QbPut (x AS INTEGER, y AS INTEGER, a() AS INTEGER, i AS INTEGER, mode$)
    DIM w AS INTEGER, h AS INTEGER, bytes AS INTEGER, r AS INTEGER, c AS INTEGER, p AS INTEGER
    DIM colour AS INTEGER, byte AS INTEGER
    IF i < LBOUND(a) OR i + 1 > UBOUND(a) THEN QbFail 5
    w = a(i)
    h = a(i + 1)
    IF w < 1 OR h < 1 OR x < 0 OR y < 0 OR x + w - 1 > 639 OR y + h - 1 > 479 THEN QbFail 5
    IF x < QbX1 THEN QbX1 = x
    IF y < QbY1 THEN QbY1 = y
    IF x + w - 1 > QbX2 THEN QbX2 = x + w - 1
    IF y + h - 1 > QbY2 THEN QbY2 = y + h - 1
    bytes = (w + 7) \ 8
    FOR r = 0 TO h - 1
        FOR c = 0 TO w - 1
            colour = 0
            FOR p = 0 TO 3
                byte = QbByteOf%(a(), i, 4 + (CLNG(r) * 4 + p) * bytes + c \ 8)
                colour = colour + ((byte \ 2 ^ (7 - c MOD 8)) MOD 2) * 2 ^ p
            NEXT p
            QbScr(x + c, y + r) = QbMix%(QbScr(x + c, y + r), colour, mode$)
        NEXT c
    NEXT r
END SUB

' Whether two array elements are one: what VARSEG and VARPTR tell QuickBASIC.
FUNCTION QbSame% (a() AS INTEGER, i AS INTEGER, b() AS INTEGER, j AS INTEGER)
    DIM keep AS INTEGER
    keep = a(i)
    IF keep = 0 THEN a(i) = 1 ELSE a(i) = 0
    IF b(j) <> keep THEN QbSame% = -1 ELSE QbSame% = 0
    a(i) = keep
END FUNCTION

FUNCTION QbFind% (name$)
    DIM k AS INTEGER
    QbFind% = 0
    FOR k = 1 TO QbFiles
        IF UCASE$(QbName$(k)) = UCASE$(name$) THEN QbFind% = k
    NEXT k
END FUNCTION

FUNCTION QbFreeFile%
    DIM f AS INTEGER
    QbFreeFile% = 0
    FOR f = 16 TO 1 STEP -1
        IF QbOpenFile(f) = 0 THEN QbFreeFile% = f
    NEXT f
END FUNCTION

' OPEN FOR BINARY makes a missing file, empty, as QuickBASIC does; the runner
' says so on the standard error.
SUB QbOpen (name$, f AS INTEGER)
    DIM k AS INTEGER
    k = QbFind%(name$)
    IF k = 0 THEN
        PRINT "QBCREATED "; name$
        QbFiles = QbFiles + 1
        k = QbFiles
        QbName$(k) = name$
        QbLen(k) = 0
        QbStart(k) = 0
    END IF
    QbOpenFile(f) = k
    QbPos(f) = 0
END SUB

' OPEN FOR INPUT of a missing file stops the program with "File not found".
SUB QbOpenInput (name$, f AS INTEGER)
    DIM k AS INTEGER
    k = QbFind%(name$)
    IF k = 0 THEN QbFail 53
    QbOpenFile(f) = k
    QbPos(f) = 0
END SUB

' PSET off the screen draws nothing, and stops nothing, as in QuickBASIC.
SUB QbPset (x AS INTEGER, y AS INTEGER, colour AS INTEGER)
    IF x < 0 OR y < 0 OR x > 639 OR y > 479 THEN EXIT SUB
    IF colour < 0 OR colour > 15 THEN QbFail 5
    IF x < QbX1 THEN QbX1 = x
    IF y < QbY1 THEN QbY1 = y
    IF x > QbX2 THEN QbX2 = x
    IF y > QbY2 THEN QbY2 = y
    QbScr(x, y) = colour
END SUB

' POINT off the screen is -1.
FUNCTION QbPoint% (x AS INTEGER, y AS INTEGER)
    IF x < 0 OR y < 0 OR x > 639 OR y > 479 THEN
        QbPoint% = -1
    ELSE
        QbPoint% = QbScr(x, y)
    END IF
END FUNCTION

FUNCTION QbLof& (f AS INTEGER)
    QbLof& = QbLen(QbOpenFile(f))
END FUNCTION

' GET #f, , word: the next two bytes, low first; past the end, nothing moves.
SUB QbGet (f AS INTEGER, word AS INTEGER)
    DIM k AS INTEGER, v AS LONG
    k = QbOpenFile(f)
    IF QbPos(f) + 2 > QbLen(k) THEN EXIT SUB
    v = QbByte(QbStart(k) + QbPos(f)) + 256 * QbByte(QbStart(k) + QbPos(f) + 1)
    IF v > 32767 THEN v = v - 65536
    word = v
    QbPos(f) = QbPos(f) + 2
END SUB

SUB QbClose (f AS INTEGER)
    QbOpenFile(f) = 0
END SUB

' BLOAD: a 7-byte header (&HFD, segment, offset, length) then the bytes.
SUB QbBload (name$, a() AS INTEGER, i AS INTEGER)
    DIM k AS INTEGER, n AS LONG, b AS LONG, s AS LONG, v AS LONG
    k = QbFind%(name$)
    IF k = 0 THEN QbFail 53
    s = QbStart(k)
    IF QbLen(k) < 7 THEN QbFail 5
    IF QbByte(s) <> 253 THEN QbFail 5
    n = QbByte(s + 5) + 256 * QbByte(s + 6)
    IF n > QbLen(k) - 7 OR i + (n + 1) \ 2 - 1 > UBOUND(a) THEN QbFail 5
    FOR b = 0 TO n - 1 STEP 2
        v = QbByte(s + 7 + b)
        IF b + 1 < n THEN v = v + 256 * QbByte(s + 8 + b)
        IF v > 32767 THEN v = v - 65536
        a(i + b \ 2) = v
    NEXT b
END SUB

' The palette set, then the rectangle PUT touched (all else is colour 0), a row
' a line, one hex digit a pixel.
SUB QbDump
    DIM x AS INTEGER, y AS INTEGER, row$, k AS INTEGER
    FOR k = 0 TO 15
        IF QbPalSet(k) THEN PRINT "QBPALETTE"; k; QbPal(k)
    NEXT k
    PRINT "QBBOX"; QbX1; QbY1; QbX2; QbY2
    FOR y = QbY1 TO QbY2
        row$ = ""
        FOR x = QbX1 TO QbX2
            row$ = row$ + HEX$(QbScr(x, y))
        NEXT x
        PRINT "QBROW "; row$
    NEXT y
END SUB
