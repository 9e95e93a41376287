[Convert]
CtrlFile=lists\LINK.TXT
