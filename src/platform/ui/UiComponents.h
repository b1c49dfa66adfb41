#pragma once
// Registers the UI components and their template fields (called by
// RegisterEngineComponents):
//
//   RectTransform  anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition ([x, y])
//   Canvas         sortingOrder, renderMode ("ScreenSpace" | "WorldSpace")
//   CanvasScaler   referenceResolution ([w, h]), matchWidthOrHeight (0..1)
//   CanvasGroup    alpha, interactable, blocksRaycasts
//   Image          sprite (resource path), color ([r, g, b, a] in 0..1), imageType
//                  ("Simple" | "Sliced" | "Filled"; "type" names the component), border ([left, bottom,
//                  right, top] sprite pixels), preserveAspect, fillMethod ("Horizontal", "Vertical",
//                  "Radial90", "Radial180", "Radial360"), fillAmount, fillOrigin (0..3), fillClockwise,
//                  raycastTarget
//   Text, RichText text, color, fontSize, alignment ("UpperLeft" ... "LowerRight"), fontStyle
//                  ("Normal" | "Bold" | "Italic" | "BoldAndItalic"), horizontalOverflow ("Wrap" |
//                  "Overflow"), verticalOverflow ("Truncate" | "Overflow"), lineSpacing, raycastTarget
//   Shadow, Outline effectColor ([r, g, b, a]), effectDistance ([x, y] canvas units)
//   Button         interactable
//   EventTrigger   (no fields; listeners are added by code)
void RegisterUiComponents();
