{
  "result": [
    {
      "appID": "HARROWMEREDEMO01",
      "appName": "Harrowmere Demo",
      "itunesPublisher": "Harrowmere",
      "itunesStatus": "Ready For Sale",
      "itunesVersionNumber": 1.0,
      "itunesStatusDate": 1798761600,
      "appCreationDate": 1767225600,
      "iconURL": "{{service}}/images/harbour.png",
      "dataURL": "{{service}}/Desktop/Scripts/v2/api/?command=getAppData&appid=HARROWMEREDEMO01"
    },
    {
      "appID": "HARROWMEREDEMO02",
      "appName": "Harbour Lite",
      "itunesPublisher": "Harrowmere",
      "itunesStatus": "Waiting For Review",
      "itunesVersionNumber": 0.9,
      "itunesStatusDate": 1796083200,
      "appCreationDate": 1767225600,
      "iconURL": "{{service}}/images/house-banner.png",
      "dataURL": "{{service}}/Desktop/Scripts/v2/api/?command=getAppData&appid=HARROWMEREDEMO02"
    }
  ]
}
