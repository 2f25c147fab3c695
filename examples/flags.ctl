; The nodelist flags of the FidoNet standard, as a flag control file: a
; starting point for a region's own. Name it in TORVEX.CFG with
;   f=@flags.ctl
; and add the flags the region uses beside these. Without a flag control
; file (or f= items) every flag passes; with this one a flag it does not
; list is removed ("Illegal flag removed: ").
;
; One keyword per line, one blank after it and after each word; a word with
; a colon or lower case is dropped, and so is a line past 77 characters.
; Patterns: $ a letter, @ a digit, ? any character.
;
; Operating conditions; INO4: no IPv4 connection
FLAGS CM MO LO ICM INO4
; Modem flags
FLAGS V22 V29 V32 V32B V32T V34 V42 V42B MNP H96 HST H14 H16 MAX PEP CSP
FLAGS ZYX VFC Z19 V90C V90S X2C X2S
; ISDN flags
FLAGS V110L V110H V120L V120H X75 ISDN
; No compression; file and update requests
FLAGS MN XA XB XC XP XR XW XX
; Zone mail hours (#01 #02 #08 #09 #18 #20) and online times (T and two
; letters: TMW is online from 12:00 to 22:00 UTC)
FLAGS #@@ T$$
;
; Internet flags that need a host name or IP address, after a colon, in the
; system name field, or from the carrier INA (BinkP, FTS-1 over TCP/IP,
; telnet, vmodem, FTP). Add -j=INA to TORVEX.CFG to make INA the carrier.
IFLAGS INA IBN IFC ITN IVM IFT
; Flags that need an e-mail address, or the carrier IEM (e-mail, SMTP,
; transfer by e-mail, UUencode). Add -e=IEM to TORVEX.CFG for the carrier.
EFLAGS IEM IMI ISE ITX IUC
;
; User flags: they follow the flag U (CM,XA,U,ENC), in capitals; a flag of
; the lists above written there is moved to the regular flags. These are
; the user flags in common use: encrypted mail (ENC), and the net, region
; and zone coordinators (NC, NEC, REC, ZEC). The USER list holds only what
; this file gives.
USER ENC NC NEC REC ZEC
;
; Flags that another one implies, to be removed where both are listed
; (remove the ; to use them):
;REDUNDANT V32B V32
;REDUNDANT V42B V42
;REDUNDANT H16 H14 HST
;REDUNDANT H14 HST
;REDUNDANT Z19 ZYX
