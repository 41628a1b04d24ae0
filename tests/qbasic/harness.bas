' What qbjc lacks, in BASIC: a SCREEN 12 of colour indices, PUT of GET's image
' arrays with QuickBASIC's refusal of one that does not fit, PALETTE recorded,
' and binary files served from bytes the runner appends as DATA. qbjc's AND and
' OR are logical and it has no XOR, so bits are taken apart arithmetically.
DECLARE SUB QbInit ()
DECLARE SUB QbScreen (mode AS INTEGER)
DECLARE SUB QbPalette (register AS LONG, value AS LONG)
DECLARE SUB QbPut (x AS INTEGER, y AS INTEGER, a() AS INTEGER, i AS INTEGER, mode$)
DECLARE SUB QbFail (code AS INTEGER)
DECLARE SUB QbOpen (name$, f AS INTEGER)
DECLARE SUB QbOpenInput (name$, f AS INTEGER)
DECLARE SUB QbPset (x AS INTEGER, y AS INTEGER, colour AS INTEGER)
DECLARE FUNCTION QbPoint% (x AS INTEGER, y AS INTEGER)
DECLARE SUB QbGet (f AS INTEGER, word AS INTEGER)
DECLARE SUB QbClose (f AS INTEGER)
DECLARE SUB QbBload (name$, a() AS INTEGER, i AS INTEGER)
DECLARE SUB QbDump ()
DECLARE FUNCTION QbLof& (f AS INTEGER)
DECLARE FUNCTION QbFreeFile% ()
DECLARE FUNCTION QbSame% (a() AS INTEGER, i AS INTEGER, b() AS INTEGER, j AS INTEGER)
DECLARE FUNCTION QbByteOf% (a() AS INTEGER, i AS INTEGER, k AS LONG)
DECLARE FUNCTION QbMix% (old AS INTEGER, new AS INTEGER, mode$)
DECLARE FUNCTION QbFind% (name$)
DIM SHARED QbScr(0 TO 639, 0 TO 479) AS INTEGER
' The rectangle PUT and PSET have touched: qbjc runs too slowly to sweep the whole screen.
DIM SHARED QbX1 AS INTEGER, QbY1 AS INTEGER, QbX2 AS INTEGER, QbY2 AS INTEGER
DIM SHARED QbPal(0 TO 15) AS LONG, QbPalSet(0 TO 15) AS INTEGER
DIM SHARED QbFiles AS INTEGER, QbName$(1 TO 16), QbStart(1 TO 16) AS LONG, QbLen(1 TO 16) AS LONG
DIM SHARED QbByte(0 TO QBTOTALBYTES) AS INTEGER
DIM SHARED QbOpenFile(1 TO 16) AS INTEGER, QbPos(1 TO 16) AS LONG
QbInit
